#include "data/edition.h"

#include "data/db.h"
#include "data/owntext.h"
#include "data/sqltext.h"

namespace platform {

namespace {

const QString kProgram = QStringLiteral("Orvanta");
// The server's stamp: one row, the program's name and the edition.
const QString kEditionTable = QStringLiteral("orv_edition");

} // namespace

Edition ReadEdition(DbConnection& db)
{
    Edition e;
    try {
        if (db.isOdbc()) {
            // On a server, a missing table or an empty one reads as unstamped, never as foreign.
            if (!db.hasTable(kEditionTable))
                return e;
            auto rs = db.OpenRecordset(QStringLiteral("select program, edition from ") + kEditionTable);
            if (rs->Eof())
                return e;
            e.stamped = true;
            // Any program name other than this one's marks the database foreign, and its edition
            // is still read.
            e.foreign = rs->Fields(0).toString() != kProgram;
            e.number = int(StoredNumber(rs->Fields(1).Value()));
            return e;
        }
        // An application_id of 0 is taken as no stamp at all, as with a file of the first release.
        const qint64 id = qint64(StoredNumber(db.GetValue(QStringLiteral("pragma application_id"))));
        if (id == 0)
            return e;
        e.stamped = true;
        e.foreign = id != kApplicationId;
        e.number = int(StoredNumber(db.GetValue(QStringLiteral("pragma user_version"))));
    } catch (const DbError&) {
        // Any failed read, even one after stamped was already set, gives a default Edition, so a
        // half-read stamp never counts.
        return Edition{};
    }
    return e;
}

QString EditionRefusal(DbConnection& db)
{
    const Edition e = ReadEdition(db);
    // Foreign is checked before the edition. An unstamped database (number 0) or one up to
    // kSchemaEdition passes with "". For example, number 4 against kSchemaEdition 3 is refused,
    // with both numbers in the text.
    if (e.foreign)
        return OwnText("cForeignDb", QStringLiteral("Database ini dibuat oleh program lain, bukan Orvanta"));
    if (e.number > kSchemaEdition)
        return OwnText("cNewerDb", QStringLiteral("Database ini dibuat oleh versi program yang lebih baru (edisi %1; "
                                                  "versi ini membaca sampai edisi %2). Pakai versi program yang "
                                                  "lebih baru untuk membukanya."))
            .arg(e.number)
            .arg(kSchemaEdition);
    return QString();
}

void RefuseUnknownEdition(DbConnection& db)
{
    if (const QString refusal = EditionRefusal(db); !refusal.isEmpty())
        throw DbError(refusal);
}

void PrepareEditionStamp(DbConnection& db)
{
    if (db.isOdbc() && !db.hasTable(kEditionTable))
        db.Execute(QStringLiteral("create table ") + kEditionTable +
                   QStringLiteral(" (program VARCHAR(40), edition BIGINT)"));
}

void StampEdition(DbConnection& db)
{
    if (db.isOdbc()) {
        // Delete then insert keeps the table at exactly one row, which ReadEdition reads without
        // any order or condition.
        db.Execute(QStringLiteral("delete from ") + kEditionTable);
        db.Execute(QStringLiteral("insert into ") + kEditionTable + QStringLiteral(" values (") + Quote(kProgram) +
                   QStringLiteral(", ") + QString::number(kSchemaEdition) + QLatin1Char(')'));
        return;
    }
    // Both live in the file's first page, which the transaction's journal
    // holds like any other: a rolled-back upgrade leaves the old stamp.
    db.Execute(QStringLiteral("pragma application_id = ") + QString::number(kApplicationId));
    db.Execute(QStringLiteral("pragma user_version = ") + QString::number(kSchemaEdition));
}

} // namespace platform
