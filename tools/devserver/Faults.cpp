/*
 * Decides which requests get a deliberate failure or delay. A rule enters as ROUTE=SPEC text or as
 * JSON; both parsers fill a FaultRule and pass it through validate. FaultSet numbers the accepted
 * rules and keeps them in the order added. For a request, take returns a copy of the first
 * matching rule and uses up one of its counted hits; applying the fault is left to the caller.
 */
#include "Faults.h"

#include <QJsonValue>
#include <QStringList>

bool FaultRule::matches(const QString &requestMethod, const QString &path) const
{
    if (!method.isEmpty() && method.compare(requestMethod, Qt::CaseInsensitive) != 0)
        return false;
    if (route == QLatin1String("*"))
        return true;
    if (route.endsWith(QLatin1String("/*"))) {
        const QString prefix = route.left(route.size() - 1); // keeps the slash
        return path.startsWith(prefix) || path == route.left(route.size() - 2);
    }
    if (route.endsWith(QLatin1Char('*')))
        return path.startsWith(route.left(route.size() - 1));
    return path == route;
}

// Fields at their do-nothing value are left out, but times is written even when it is -1. fromJson
// refuses the id key, so this output is not accepted back unchanged.
QJsonObject FaultRule::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("route"), route}};
    if (!method.isEmpty())
        o.insert(QStringLiteral("method"), method);
    if (status)
        o.insert(QStringLiteral("status"), status);
    if (!message.isEmpty())
        o.insert(QStringLiteral("message"), message);
    if (!reason.isEmpty())
        o.insert(QStringLiteral("reason"), reason);
    if (delayMs)
        o.insert(QStringLiteral("delayMs"), delayMs);
    if (drop)
        o.insert(QStringLiteral("drop"), true);
    if (cutAfterBytes >= 0)
        o.insert(QStringLiteral("cutAfterBytes"), cutAfterBytes);
    o.insert(QStringLiteral("times"), remaining);
    return o;
}

// Stops at the first broken rule and puts its text in error. It needs the complete rule, because
// the last check looks at several fields together.
static bool validate(FaultRule &rule, QString *error)
{
    if (rule.route.isEmpty() || !(rule.route.startsWith(QLatin1Char('/')) || rule.route == QLatin1String("*"))) {
        *error = QStringLiteral("route must start with / or be *");
        return false;
    }
    if (rule.status != 0 && (rule.status < 200 || rule.status > 599)) {
        *error = QStringLiteral("status must be between 200 and 599");
        return false;
    }
    if (rule.delayMs < 0 || rule.delayMs > 600000) {
        *error = QStringLiteral("delay must be between 0 and 600000 ms");
        return false;
    }
    // -1 means without end. A stored 0 would act the same way, since take counts down and removes
    // just the rules above 0, so it is refused here.
    if (rule.remaining == 0 || rule.remaining < -1) {
        *error = QStringLiteral("times must be a positive number");
        return false;
    }
    // A method, message, reason or count alone has no effect. A cut of 0 does count as a fault,
    // since -1 is the value for no cut.
    if (rule.status == 0 && rule.delayMs == 0 && !rule.drop && rule.cutAfterBytes < 0) {
        *error = QStringLiteral("the fault does nothing (give a status, delay, drop or cut)");
        return false;
    }
    return true;
}

// Example: "/api/live=503,delay:200,times:2" gives status 503, delayMs 200 and remaining 2. If an
// item is repeated, the last one wins.
std::optional<FaultRule> FaultRule::parse(const QString &text, QString *error)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        *error = QStringLiteral("expected ROUTE=SPEC, got \"%1\"").arg(text);
        return std::nullopt;
    }
    FaultRule rule;
    rule.route = text.left(eq).trimmed();
    // The split at commas comes first, so a message or reason cannot contain one.
    for (const QString &rawPart : text.mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString part = rawPart.trimmed();
        const QString key = part.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        // Taking everything from field 1 on keeps later colons: "message:a:b" gives "a:b".
        const QString value = part.section(QLatin1Char(':'), 1).trimmed();
        bool ok = true;
        bool isNumber = false;
        const int number = part.toInt(&isNumber);
        if (key == QLatin1String("drop") && value.isEmpty()) {
            rule.drop = true;
        } else if (isNumber) {
            rule.status = number;
        } else if (key == QLatin1String("status")) {
            rule.status = value.toInt(&ok);
        } else if (key == QLatin1String("delay")) {
            rule.delayMs = value.toInt(&ok);
        } else if (key == QLatin1String("cut")) {
            rule.cutAfterBytes = value.toLongLong(&ok);
            // A negative number would read as "no cut" later, so it is an error here.
            ok = ok && rule.cutAfterBytes >= 0;
        } else if (key == QLatin1String("times")) {
            rule.remaining = value.toInt(&ok);
        } else if (key == QLatin1String("method")) {
            rule.method = value.toUpper();
        } else if (key == QLatin1String("reason")) {
            rule.reason = value;
        } else if (key == QLatin1String("message")) {
            rule.message = value;
        } else {
            ok = false;
        }
        if (!ok) {
            *error = QStringLiteral("unknown or bad fault item \"%1\"").arg(part);
            return std::nullopt;
        }
    }
    if (!validate(rule, error))
        return std::nullopt;
    return rule;
}

std::optional<FaultRule> FaultRule::fromJson(const QJsonObject &o, QString *error)
{
    static const QStringList known = {QStringLiteral("route"), QStringLiteral("method"), QStringLiteral("status"),
                                      QStringLiteral("message"), QStringLiteral("reason"), QStringLiteral("delayMs"),
                                      QStringLiteral("drop"), QStringLiteral("cutAfterBytes"), QStringLiteral("times")};
    // An unknown key is an error, so a misspelt one is reported and not silently ignored.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!known.contains(it.key())) {
            *error = QStringLiteral("unknown fault key \"%1\"").arg(it.key());
            return std::nullopt;
        }
    }
    // A missing key gives the fallback; a present one must be a whole number. 1.5 becomes 1,
    // compares unequal and is refused. ok is cleared but not set again, so one flag gathers the
    // failures of all fields.
    auto intOf = [&](const char *key, qint64 fallback, bool *ok) -> qint64 {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble() || v.toDouble() != double(qint64(v.toDouble()))) {
            *ok = false;
            return fallback;
        }
        return qint64(v.toDouble());
    };
    auto stringOf = [&](const char *key, bool *ok) -> QString {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isString())
            *ok = false;
        return v.toString();
    };
    bool ok = true;
    FaultRule rule;
    rule.route = stringOf("route", &ok);
    rule.method = stringOf("method", &ok).toUpper();
    rule.message = stringOf("message", &ok);
    rule.reason = stringOf("reason", &ok);
    rule.status = int(intOf("status", 0, &ok));
    rule.delayMs = int(intOf("delayMs", 0, &ok));
    rule.cutAfterBytes = intOf("cutAfterBytes", -1, &ok);
    rule.remaining = int(intOf("times", -1, &ok));
    const QJsonValue drop = o.value(QLatin1String("drop"));
    if (!drop.isUndefined() && !drop.isBool())
        ok = false;
    rule.drop = drop.toBool();
    if (!ok) {
        *error = QStringLiteral("a fault key has the wrong type");
        return std::nullopt;
    }
    if (!validate(rule, error))
        return std::nullopt;
    return rule;
}

int FaultSet::add(FaultRule rule)
{
    // Overwrites whatever id the caller had. clear leaves the counter alone, so a removed rule's
    // id is not handed out again.
    rule.id = m_nextId++;
    m_rules.append(rule);
    return rule.id;
}

bool FaultSet::remove(int id)
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i].id == id) {
            m_rules.removeAt(i);
            return true;
        }
    }
    return false;
}

std::optional<FaultRule> FaultSet::take(const QString &method, const QString &path)
{
    for (qsizetype i = 0; i < m_rules.size(); ++i) {
        FaultRule &rule = m_rules[i];
        if (!rule.matches(method, path))
            continue;
        // Copied before the countdown, because removeAt destroys the element that rule refers to.
        // The copy's remaining therefore still includes this request.
        FaultRule hit = rule;
        if (rule.remaining > 0 && --rule.remaining == 0)
            m_rules.removeAt(i);
        return hit;
    }
    return std::nullopt;
}

QJsonArray FaultSet::toJson() const
{
    QJsonArray out;
    for (const FaultRule &rule : m_rules)
        out.append(rule.toJson());
    return out;
}
