#pragma once
// A server runs one statement on one of its cores. A long read cut into
// parts runs each part on a connection of its own, on a thread of its own,
// so that the server reads them side by side.
#include "data/db.h"

#include <functional>

namespace platform {

// How another connection reaches the database of one: the connection text
// and what the login found, taken on the connection's own thread (the
// other thread never touches that connection).
struct DbReach {
    QString text;
    bool odbc = false;
    DbConnection::Kept kept;

    explicit DbReach(const DbConnection& db) : text(db.path()), odbc(db.isOdbc()), kept(db.kept()) {}
    void open(DbConnection& own) const;
};

// Runs `work(i)` for i in [0, n), each on a thread of its own, and waits
// for all of them. False when a piece threw or no thread could be had (the
// pieces begun are waited for).
bool RunSideBySide(int n, const std::function<void(int i)>& work);

// Runs `part(own, i)` for i in [0, parts), each on a new connection to the
// database `db` has open (the same entry, the kept tables it found) and a
// thread of its own, and waits for all of them. False when a part failed
// (threw), when no thread could be had, or when `db` holds a write
// transaction whose rows only it can read: the caller then reads whole on
// `db`. Parts must write only what belongs to their own index.
bool RunOnSideConnections(DbConnection& db, int parts, const std::function<void(DbConnection& own, int i)>& part);

} // namespace platform
