/*
 * Forwards stream connections from a Unix socket at listenPath to the one at target on a
 * background thread, and lets a test break them. The constructor binds the listening socket and
 * starts run(). Every 20 ms run() polls the listener and each client/server pair, copies whatever
 * arrives on one side to the other, and drops a pair when a read ends or a send falls short. cut()
 * and refuse() only change atomics that run() reads on its next pass. The destructor sets m_stop
 * and joins the thread before it closes the listener and removes the socket file.
 */
#include "support/cutproxy.h"

#include <QFile>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// The path is cut to one byte short of sun_path, so the zeroed struct keeps its terminator. On any
// failed step the socket is closed and -1 returned.
int unixSocket(const QString& path, bool listening)
{
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, QFile::encodeName(path).constData(), sizeof(a.sun_path) - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const auto* at = reinterpret_cast<const sockaddr*>(&a);
    if (fd >= 0 &&
        (listening ? ::bind(fd, at, sizeof a) == 0 && ::listen(fd, 16) == 0 : ::connect(fd, at, sizeof a) == 0))
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Makes one read of up to 16 KiB. False on end of stream, error or a short send; MSG_NOSIGNAL
// turns a closed peer into an error instead of SIGPIPE.
bool passOn(int from, int to)
{
    char buf[16384];
    const ssize_t n = ::read(from, buf, sizeof buf);
    return n > 0 && ::send(to, buf, size_t(n), MSG_NOSIGNAL) == n;
}

} // namespace

CutProxy::CutProxy(const QString& target, const QString& listenPath) : m_target(target), m_path(listenPath)
{
    // A socket file left behind would make bind fail.
    QFile::remove(m_path);
    m_listen = unixSocket(m_path, true);
    m_thread = std::thread([this] { run(); });
}

CutProxy::~CutProxy()
{
    m_stop = true;
    m_thread.join();
    ::close(m_listen);
    QFile::remove(m_path);
}

void CutProxy::run()
{
    std::vector<int> lines; // client, server, client, server …
    std::vector<int> dead;  // the server's ends of cut lines, never read
    int cutsSeen = 0;
    while (!m_stop) {
        // Only the client ends are closed. The server ends go to dead and are closed only when
        // run() ends, so the server sees no hang-up.
        if (m_cuts != cutsSeen) {
            cutsSeen = m_cuts;
            for (std::size_t i = 0; i < lines.size(); i += 2) {
                ::shutdown(lines[i], SHUT_RDWR);
                ::close(lines[i]);
                dead.push_back(lines[i + 1]);
            }
            lines.clear();
        }
        std::vector<pollfd> fds{{m_listen, POLLIN, 0}};
        for (int fd : lines)
            fds.push_back({fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), 20) <= 0)
            continue;
        std::vector<int> kept;
        for (std::size_t i = 0; i < lines.size(); i += 2) {
            const int c = lines[i], s = lines[i + 1];
            // fds[0] is the listener, so pair i's client is at 1+i and its server at 2+i.
            if ((!fds[1 + i].revents || passOn(c, s)) && (!fds[2 + i].revents || passOn(s, c))) {
                kept.insert(kept.end(), {c, s});
            } else {
                ::close(c);
                ::close(s);
            }
        }
        lines = kept;
        if (fds[0].revents & POLLIN) {
            // With refuse on, or when the target cannot be reached, the accepted client is closed
            // at once.
            const int c = ::accept(m_listen, nullptr, nullptr), s = m_refuse ? -1 : unixSocket(m_target, false);
            if (s < 0)
                ::close(c); // refused: its client meets a dead server
            else
                lines.insert(lines.end(), {c, s});
        }
    }
    for (int fd : lines)
        ::close(fd);
    for (int fd : dead)
        ::close(fd);
}
