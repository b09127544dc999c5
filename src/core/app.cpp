/*
 * Implements App, the object holding the program's process-wide values. The constructor points the
 * log file into the settings' "OV" folder, and the destructor takes everything down in a fixed
 * order. Both database connections are created only on first use. BeginSession builds the login's
 * session on the main connection, then connects every window still registered through OnSession.
 */
#include "core/app.h"

#include "core/dbcheck.h"
#include "core/mmain.h"
#include "data/failure.h"
#include "data/owntext.h"
#include "platform/form.h"

#include <QDir>
#include <stdexcept>

App::App(const QString& programFolder, const QString& settingsFile)
    : ProgramFolder(QDir(programFolder).absolutePath()), Settings(settingsFile)
{
    platform::SetLogFile(QDir(Settings.folder(QStringLiteral("OV"))).filePath(QStringLiteral("Orvanta.log")));
}

App::~App()
{
    // Teardown order: windows close first, newest first, since they may still use the session or
    // connections; the session goes before m_db, the connection it works on.
    beginTearDown();
    platform::SetLogFile(QString());
    // Windows go before the connections they may still use.
    const QList<platform::Form*> windows = forms();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        delete *it;
    m_session.reset();
    m_db.reset();
    m_lang.reset();
    // The words of this program's language go with it.
    platform::SetTextLookup({});
}

App& App::instance()
{
    // The current runtime is missing or is not an App.
    auto* a = dynamic_cast<App*>(platform::Runtime::current());
    if (!a)
        throw std::logic_error("no application object");
    return *a;
}

platform::DbConnection& App::DbConn()
{
    if (!m_db)
        m_db = std::make_unique<platform::DbConnection>();
    return *m_db;
}

void App::BeginSession(const QString& user)
{
    m_session = std::make_unique<ShopSession>(DbConn(), user);
    // A write whose answer was lost is told where it was made, whichever
    // window is in front by then.
    QObject::connect(m_session.get(), &ShopSession::writeSettled, m_session.get(), [](bool saved, const QString& text) {
        if (saved)
            mMain::MsgInfo(text, mMain::MsgTitleInfo);
        else
            mMain::MsgWarn(text, mMain::MsgTitleWarn);
    });
    // Starts watching only after the writeSettled handler is connected.
    m_session->watcher().start(DbConn());
    // A window gone meanwhile leaves its entry behind.
    std::erase_if(m_watchers, [](const SessionWatcher& w) { return w.window.isNull(); });
    // Iterates over a copy, since a connect that calls OnSession would grow m_watchers under the
    // loop.
    for (const SessionWatcher& w : std::vector<SessionWatcher>(m_watchers))
        if (w.window)
            w.connect(*m_session);
}

void App::OnSession(QObject* window, std::function<void(ShopSession&)> connect)
{
    // Connects the present session at once; the kept entry serves later sessions until its window
    // is gone.
    if (m_session)
        connect(*m_session);
    m_watchers.push_back({window, std::move(connect)});
}

platform::DbConnection& App::LangConn()
{
    if (!m_lang)
        m_lang = std::make_unique<platform::DbConnection>();
    return *m_lang;
}

QString App::describeFailure(std::exception_ptr e) const
{
    try {
        // Rethrown so only DbError gets the database text; anything else falls through to
        // Runtime's wording.
        std::rethrow_exception(e);
    } catch (const platform::DbError& err) {
        return DbFailureText(err);
    } catch (...) {
    }
    return Runtime::describeFailure(e);
}

QString App::programFile(const QString& name) const
{
    return QDir(ProgramFolder).filePath(name);
}
