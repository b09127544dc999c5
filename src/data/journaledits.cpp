/*
 * Builds, checks and reads the server's journal-edit number: a one-row cashedit table whose draw
 * column is rewritten by triggers on cash after each update or delete. On a file,
 * JournalEditsComplete reports true, BuildJournalEdits does nothing and JournalEditDraw gives
 * nothing.
 */
#include "data/journaledits.h"

#include "data/db.h"
#include "data/sqltext.h"

#include <QStringList>
#include <iterator>

namespace platform {

namespace {

// Paired by index with kEvents: the trigger at position i fires on the event at position i.
const char* const kTriggers[] = {"cashedit_update", "cashedit_delete"};
const char* const kEvents[] = {"update", "delete"};

QStringList triggerNames()
{
    QStringList names;
    for (const char* t : kTriggers)
        names << QString::fromLatin1(t);
    return names;
}

} // namespace

bool JournalEditsComplete(DbConnection& db)
{
    if (!db.isOdbc())
        return true;
    // Complete only with the table, both named triggers on cash, and exactly one row, as checked
    // below.
    if (!db.hasTable(QStringLiteral("cashedit")) ||
        db.TriggerCount(triggerNames(), {QStringLiteral("cash")}) != int(std::size(kTriggers)))
        return false;
    try {
        // count(draw) counts non-null values, so a row whose draw is NULL also reads as
        // incomplete.
        return StoredNumber(db.GetValue(QStringLiteral("select count(draw) from cashedit"))) == 1;
    } catch (const DbError&) {
        return false; // a table of another shape
    }
}

void BuildJournalEdits(DbConnection& db, const std::function<void(double)>&)
{
    if (!db.isOdbc())
        return;
    // Dropping everything first lets a rebuild replace a partial or differently shaped set.
    for (const QString& t : triggerNames())
        db.Execute(QStringLiteral("drop trigger if exists ") + t);
    db.Execute(QStringLiteral("drop table if exists cashedit"));
    db.Execute(QStringLiteral("create table cashedit (draw BIGINT)"));
    // The single row starts at 0. The first update or delete on cash replaces it.
    db.Execute(QStringLiteral("insert into cashedit values (0)"));
    // Drawn at random rather than counted: a database put back from a copy
    // that was changed as often since would count alike. 53 bits: the
    // server's random number is a double.
    for (size_t i = 0; i < std::size(kTriggers); ++i)
        db.Execute(QStringLiteral("create trigger %1 after %2 on cash for each row begin "
                                  "update cashedit set draw = floor(rand() * 9007199254740992); end")
                       .arg(QLatin1String(kTriggers[i]), QLatin1String(kEvents[i])));
}

std::optional<qint64> JournalEditDraw(DbConnection& db)
{
    // Read only where the connection reports keepsSummaries(); otherwise nothing, with no query
    // sent.
    if (!db.isOdbc() || !db.keepsSummaries())
        return std::nullopt;
    const QVariant draw = db.GetValue(QStringLiteral("select draw from cashedit"));
    // A NULL value gives nothing rather than 0.
    if (draw.isNull())
        return std::nullopt;
    return qint64(StoredNumber(draw));
}

} // namespace platform
