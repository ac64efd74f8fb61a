// The access code as the sign-in field sanitises and formats it (qml/logic/AuthCode.js): from any text,
// at most 16 upper-case ASCII letters and digits, stable when sanitised again, shown in groups of four.

#include "JsLogic.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::JsLogic *js = new fuzz::JsLogic({QStringLiteral("AuthCode.js")});
    const QString input = fuzz::text(data, size);
    const QJSValue value(input);

    const QString code = js->call(QStringLiteral("AuthCode"), QStringLiteral("sanitizeCode"), {value}).toString();
    static const QRegularExpression valid(QStringLiteral("^[A-Z0-9]{0,16}$"));
    FUZZ_CHECK(valid.match(code).hasMatch(), code);
    FUZZ_CHECK(js->call(QStringLiteral("AuthCode"), QStringLiteral("sanitizeCode"), {QJSValue(code)}).toString() == code,
               code);

    const QString shown = js->call(QStringLiteral("AuthCode"), QStringLiteral("formatCode"), {value}).toString();
    static const QRegularExpression grouped(QStringLiteral("^[A-Z0-9]{4}( [A-Z0-9]{4})*( [A-Z0-9]{1,3})?$|^[A-Z0-9]{1,3}$"));
    if (code.isEmpty())
        FUZZ_CHECK(shown == QLatin1String("---- ---- ---- ----"), shown);
    else
        FUZZ_CHECK(grouped.match(shown).hasMatch() && QString(shown).remove(QLatin1Char(' ')) == code, shown);

    // An edit of the field at any cursor position keeps the field within the same rules.
    const int cursor = size > 0 ? data[0] % 24 : 0;
    const bool visible = size % 2 == 0;
    const QJSValue edit = js->call(QStringLiteral("AuthCode"), QStringLiteral("applyCodeEdit"),
                                   {value, QJSValue(cursor), QJSValue(visible)});
    const QString edited = edit.property(QStringLiteral("code")).toString();
    const QString text = edit.property(QStringLiteral("text")).toString();
    const int at = edit.property(QStringLiteral("cursor")).toInt();
    FUZZ_CHECK(valid.match(edited).hasMatch(), edited);
    const QString expected =
        visible ? js->call(QStringLiteral("AuthCode"), QStringLiteral("formatEditableCode"), {QJSValue(edited)}).toString()
                : edited;
    FUZZ_CHECK(text == expected, text);
    FUZZ_CHECK(at >= 0 && at <= text.size(), QStringLiteral("cursor %1 in %2").arg(at).arg(text));
    return 0;
}
