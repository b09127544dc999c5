#pragma once
// A proxy on a local socket in front of the test server's, whose lines the
// test cuts: the client's end goes dead at once while the server's end
// stays open and silent, as a broken network leaves a session.
#include <QString>
#include <atomic>
#include <thread>

class CutProxy {
public:
    CutProxy(const QString& target, const QString& listenPath);
    ~CutProxy();
    // Every line made so far is cut (from any thread).
    void cut() { ++m_cuts; }
    // New lines are cut as soon as they are made (on), or passed on.
    void refuse(bool on) { m_refuse = on; }

private:
    void run();
    QString m_target, m_path;
    int m_listen = -1;
    std::atomic<bool> m_stop{false}, m_refuse{false};
    std::atomic<int> m_cuts{0};
    std::thread m_thread;
};
