// The live page's filter parsers and chip rows (qml/logic/LiveFilters.js) with hostile group titles,
// selections and group lists: no exception, codes and family keys in their normal forms, and every
// chip's filter reads back as that chip (else the selected chip would not show as selected).

#include "JsLogic.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

QString callText(fuzz::JsLogic &js, const char *function, const QJSValueList &args)
{
    return js.call(QStringLiteral("LiveFilters"), QString::fromLatin1(function), args).toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static fuzz::JsLogic *js = new fuzz::JsLogic({QStringLiteral("Items.js"), QStringLiteral("LiveFilters.js")});
    const auto [first, rest] = fuzz::split(data, size);
    const QJSValue title(QString::fromUtf8(first));
    static const QRegularExpression code(QStringLiteral("^([A-Z]{2,3})?$"));

    for (const char *parser : {"parseLiveCountryCodeFromFilter", "parseLiveCountryCodeFromExplicitGroupTitle",
                               "parseLiveCountryCodeFromGroupPrefix", "normalizeLiveCountryCode"}) {
        const QString parsed = callText(*js, parser, {title});
        FUZZ_CHECK(code.match(parsed).hasMatch(), QStringLiteral("%1: %2").arg(QLatin1String(parser), parsed));
        if (!parsed.isEmpty()) {
            const QString filter = callText(*js, "buildLiveCountryFilter", {QJSValue(parsed)});
            FUZZ_CHECK(callText(*js, "parseLiveCountryCodeFromFilter", {QJSValue(filter)}) == parsed, filter);
        }
    }
    for (const char *parser : {"parseLiveCountryFamilyFromFilter", "parseLiveCountryFamilyFromGroupTitle"}) {
        const QString family = callText(*js, parser, {title});
        if (family.isEmpty())
            continue;
        FUZZ_CHECK(callText(*js, "normalizeLiveCountryFamilyKey", {QJSValue(family)}) == family, family);
        const QString filter = callText(*js, "buildLiveCountryFamilyFilter", {QJSValue(family)});
        FUZZ_CHECK(callText(*js, "parseLiveCountryFamilyFromFilter", {QJSValue(filter)}) == family, filter);
    }
    callText(*js, "canonicalLiveGroupTitle", {title});
    callText(*js, "currentSelectedLiveCountryFilter", {title});
    callText(*js, "liveFilterRequest", {title, title});

    // The rest of the input, when it is JSON, is the service's group list (anything else: no groups).
    const QJSValue groups = js->engine().toScriptValue(QJsonDocument::fromJson(rest).array().toVariantList());
    for (const char *row : {"liveCountryChips", "liveSubgroupChips", "liveGroupChips"}) {
        const QJSValue chips = js->call(QStringLiteral("LiveFilters"), QString::fromLatin1(row), {groups, title});
        FUZZ_CHECK(chips.isArray(), QString::fromLatin1(row));
        if (qstrcmp(row, "liveCountryChips") != 0)
            continue;
        const int count = chips.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < count; ++i) {
            const QJSValue chip = chips.property(i);
            const QString filter = chip.property(QStringLiteral("filter")).toString();
            const QString key = chip.property(QStringLiteral("key")).toString();
            FUZZ_CHECK(callText(*js, "currentSelectedLiveCountryKey", {QJSValue(filter)}) == key,
                       QStringLiteral("chip %1 with filter %2").arg(key, filter));
        }
    }
    return 0;
}
