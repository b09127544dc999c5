/*
 * Runs pieces of work on threads at once, waiting for every thread before it reports whether any
 * piece failed. RunOnSideConnections gives each piece a new connection, opened from a DbReach
 * copied off the caller's connection on the caller's thread.
 */
#include "data/sideconnections.h"

#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

void DbReach::open(DbConnection& own) const
{
    if (odbc)
        own.OpenOdbc(text);
    else
        own.Open(text, true);
    // The new connection takes the kept state copied from the first connection.
    own.adoptKept(kept);
}

bool RunSideBySide(int n, const std::function<void(int i)>& work)
{
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    try {
        for (int i = 0; i < n; ++i)
            threads.emplace_back([&, i] {
                try {
                    work(i);
                } catch (...) {
                    // The exception itself is dropped; only the flag survives, so the caller
                    // learns that a piece failed but not why.
                    failed = true;
                }
            });
    } catch (const std::system_error&) {
        // No thread for a piece: the pieces begun are waited for.
        failed = true;
    }
    for (std::thread& t : threads)
        t.join();
    return !failed;
}

bool RunOnSideConnections(DbConnection& db, int parts, const std::function<void(DbConnection& own, int i)>& part)
{
    // Side connections could not read the rows of db's open transaction, so they are not used
    // while one is open.
    if (parts < 1 || db.inTransaction())
        return false;
    const DbReach reach(db);
    return RunSideBySide(parts, [&](int i) {
        // Each thread makes and opens its own connection, so no connection is shared across
        // threads.
        DbConnection own;
        reach.open(own);
        part(own, i);
    });
}

} // namespace platform
