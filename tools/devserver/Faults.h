#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One fault switch: which requests it hits and what it does to them.
struct FaultRule
{
    int id = 0;
    QString route;        // exact path, "prefix/*", or "*" for everything
    QString method;       // empty: any method
    int status = 0;       // 0: answer normally (after the delay)
    QString message;      // "message" of the error body
    QString reason;       // "reason" of the error body (refresh failures)
    int delayMs = 0;
    bool drop = false;    // close the connection without an answer
    qint64 cutAfterBytes = -1; // send the head and this many body bytes, then close
    int remaining = -1;   // how many more requests it hits; -1 without end

    bool matches(const QString &requestMethod, const QString &path) const;
    QJsonObject toJson() const;

    // "ROUTE=SPEC", SPEC a comma list of: a status number, status:N, delay:MS, drop,
    // cut:BYTES, times:N, method:GET, reason:TEXT, message:TEXT.
    static std::optional<FaultRule> parse(const QString &text, QString *error);
    static std::optional<FaultRule> fromJson(const QJsonObject &object, QString *error);
};

class FaultSet
{
public:
    int add(FaultRule rule);
    void clear() { m_rules.clear(); }
    bool remove(int id);
    // The first rule that hits the request; counted rules are used up here.
    std::optional<FaultRule> take(const QString &method, const QString &path);
    QJsonArray toJson() const;
    bool isEmpty() const { return m_rules.isEmpty(); }

private:
    QList<FaultRule> m_rules;
    int m_nextId = 1;
};
