/*
 * Builds the main window's controls in code and runs its frame: a menu bar of nine items, four
 * working panels that start hidden, the login panel with its logo and sample-database note, and
 * two timers. The constructor builds the menu, then the working panels, then the login panel, and
 * wires the handlers last. Form_Load brings the login panel and logo to the front and fills the
 * database and language lists. Menu controls are found again by object name (a one-letter prefix
 * plus a key word), so the names buildMenu gives and the lookups in menuImage, menuLabel and
 * menuShape must agree. Closing asks first, unloads the dialogs in UnloadOrder, and only then
 * schedules their deletion.
 */
#include "shell/fmain.h"

#include "core/app.h"
#include "core/mmain.h"
#include "data/owntext.h"
#include "lang/mlang.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

using namespace platform;

// Form_QueryUnload walks this list by name and skips a name with no loaded form, so a window left
// off the list is not unloaded by that loop.
const QStringList fMain::UnloadOrder = {
    QStringLiteral("fNew"),     QStringLiteral("fMaster"),  QStringLiteral("fStock"),  QStringLiteral("fUser"),
    QStringLiteral("fDB"),      QStringLiteral("fSetting"), QStringLiteral("fAdd"),    QStringLiteral("fBack"),
    QStringLiteral("fBarcode"), QStringLiteral("fCart"),    QStringLiteral("fCharge"), QStringLiteral("fDetail"),
    QStringLiteral("fEdit"),    QStringLiteral("fIn"),      QStringLiteral("fOut"),    QStringLiteral("fInventory"),
    QStringLiteral("fIO"),      QStringLiteral("fLedger"),  QStringLiteral("fMove"),
};

namespace {

// The layout is drawn for a 1000 by 700 client area; working panels start six pixels below the
// 78-pixel menu bar, so each is 700 - 84 = 616 pixels tall.
const int kWidth = 1000;
const int kHeight = 700;
const int kMenuHeight = 78;
const int kPanelTop = 84;
const QColor kRestText(51, 51, 51);

// The menu icons and the logo are drawn here rather than shipped as files.
QPixmap menuIcon(const QString& letter, const QColor& colour)
{
    // The circle is inset by one pixel inside the 28 by 28 transparent square so its antialiased
    // edge is not clipped.
    QPixmap pm(28, 28);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 26, 26);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(11);
    p.setFont(f);
    p.drawText(QRect(0, 0, 28, 28), Qt::AlignCenter, letter);
    return pm;
}

QPixmap logoPicture()
{
    // As wide as the window and 150 high, the same height pcLogo is given in buildLogin.
    QPixmap pm(kWidth, 150);
    pm.fill(QColor(40, 44, 52));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(217, 77, 22));
    p.setPen(Qt::NoPen);
    p.drawEllipse(40, 30, 90, 90);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    p.setFont(f);
    p.drawText(QRect(60, 30, 60, 90), Qt::AlignCenter, QStringLiteral("O"));
    p.drawText(QRect(150, 25, 600, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvanta"));
    f.setPointSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(220, 220, 220));
    p.drawText(QRect(152, 90, 700, 30), Qt::AlignLeft | Qt::AlignVCenter,
               platform::OwnText("cSlogan", QStringLiteral("Point of Sale & Pembukuan untuk Toko, Kafe dan Restoran")));
    return pm;
}

} // namespace

// The logo's line is in the language in use.
void fMain::showLogo()
{
    pcLogo->setPicture(logoPicture());
}

fMain* MainWindow()
{
    return App::instance().form<fMain>();
}

fMain::fMain() : Form(QStringLiteral("fMain"), QStringLiteral("Orvanta - Login"))
{
    resize(kWidth, kHeight);
    setMinimumSize(640, 480);
    setSizeGripEnabled(true);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    buildMenu();

    // All four working panels share one geometry and overlap fully; which one shows is decided
    // later by raising and hiding.
    auto workingPanel = [this](const QString& name) {
        auto* p = new Panel(this, name);
        p->setGeometry(0, kPanelTop, kWidth, kHeight - kPanelTop);
        p->setFrameShape(QFrame::StyledPanel);
        // Out of sight until a login brings one to the front.
        p->hide();
        return p;
    };
    pCashier = workingPanel(QStringLiteral("pCashier"));
    pInventory = workingPanel(QStringLiteral("pInventory"));
    pLedger = workingPanel(QStringLiteral("pLedger"));
    pHelp = workingPanel(QStringLiteral("pHelp"));
    // A 10-pixel margin on each side: 980 wide and 616 - 20 = 596 high.
    hiHelp = new MemoBox(pHelp, QStringLiteral("hiHelp"));
    hiHelp->setGeometry(10, 10, kWidth - 20, kHeight - kPanelTop - 20);
    hiHelp->setFont(fixedFont(QStringLiteral("OCR A Std"), 10));

    // Built after the working panels, so the login panel and logo are later siblings and stack
    // above them.
    buildLogin();

    // The clock ticks every second and the count every 10 ms; finishLogin enables both and
    // ShowLoginState and the shut-down disable them.
    tClock = new Timer(this, QStringLiteral("tClock"), 1000);
    tCount = new Timer(this, QStringLiteral("tCount"), 10);
    tClock->Tick = [this] { tClock_Timer(); };
    tCount->Tick = [this] { tCount_Timer(); };

    wireLogin();
    wireMenu();
    wireLanguage();
    // The callback runs for each session, so each new session's watcher is connected to
    // databaseReplaced.
    app().OnSession(this, [this](ShopSession& s) {
        // Queued: the session that tells it ends in the handler.
        connect(&s.watcher(), &TillWatcher::databaseGone, this, &fMain::databaseReplaced, Qt::QueuedConnection);
    });
}

void fMain::buildMenu()
{
    pMenu = new Panel(this, QStringLiteral("pMenu"));
    pMenu->setGeometry(0, 0, kWidth, kMenuHeight);
    pMenu->setFillColor(QColor(250, 250, 250));

    struct Item {
        const char* key;
        const char* caption;
        const char* letter;
        QColor colour;
    };
    // The key word names the item's controls: "Cashier" gives sCashier, bCashier, cCashier and
    // lCashier, which the lookups below depend on.
    const Item items[] = {
        {"Cashier", "KASIR", "K", QColor(217, 77, 22)},     {"Inventory", "MASTER", "M", QColor(46, 134, 193)},
        {"Ledger", "JURNAL", "J", QColor(39, 174, 96)},     {"Stock", "STOK", "S", QColor(142, 68, 173)},
        {"User", "USER", "U", QColor(52, 73, 94)},          {"DB", "DATABASE", "D", QColor(22, 160, 133)},
        {"Setting", "SETTING", "T", QColor(127, 140, 141)}, {"Help", "BANTUAN", "?", QColor(241, 196, 15)},
        {"Logout", "LOGOUT", "X", QColor(192, 57, 43)},
    };
    // Items are 78 wide with a 2-pixel gap, starting at x = 4; after nine items x is 4 + 9 × 80 =
    // 724.
    const int w = 78;
    int x = 4;
    for (const Item& it : items) {
        const QString key = QString::fromLatin1(it.key);
        auto* s = new Panel(pMenu, QStringLiteral("s") + key);
        s->setGeometry(x, 4, w, 52);
        s->setFillColor(pMenu->palette().color(QPalette::Base));
        // The clickable area holds icon and caption, which take no mouse of
        // their own: an item the operator has no right to is greyed whole
        // with its area.
        auto* b = new Image(s, QStringLiteral("b") + key);
        b->setGeometry(0, 0, w, 52);
        auto* c = new Image(b, QStringLiteral("c") + key);
        c->setPicture(menuIcon(QString::fromLatin1(it.letter), it.colour));
        c->setGeometry(0, 2, w, 28);
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Caption under the 28-pixel icon, 20 high, in the same 78-pixel column.
        auto* l = PlaceLabel(b, QStringLiteral("l") + key, QString::fromLatin1(it.caption), 0, 30, w, 20);
        l->setAlignment(Qt::AlignCenter);
        l->setForeColor(kRestText);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        x += w + 2;
    }
    // Looked up by name only after the loop has created every item; a misspelt key leaves a null
    // pointer.
    bCashier = menuImage(QStringLiteral("Cashier"));
    bInventory = menuImage(QStringLiteral("Inventory"));
    bLedger = menuImage(QStringLiteral("Ledger"));
    bStock = menuImage(QStringLiteral("Stock"));
    bUser = menuImage(QStringLiteral("User"));
    bDB = menuImage(QStringLiteral("DB"));
    bSetting = menuImage(QStringLiteral("Setting"));
    bHelp = menuImage(QStringLiteral("Help"));
    bLogout = menuImage(QStringLiteral("Logout"));
    lCashier = menuLabel(QStringLiteral("Cashier"));
    lInventory = menuLabel(QStringLiteral("Inventory"));
    lLedger = menuLabel(QStringLiteral("Ledger"));
    lStock = menuLabel(QStringLiteral("Stock"));
    lUser = menuLabel(QStringLiteral("User"));
    lDB = menuLabel(QStringLiteral("DB"));
    lSetting = menuLabel(QStringLiteral("Setting"));
    lHelp = menuLabel(QStringLiteral("Help"));
    lLogout = menuLabel(QStringLiteral("Logout"));

    // The three status lines fill the space right of the items: from x = 730, 1000 - 724 - 12 =
    // 264 wide, 22 pixels apart.
    iCashier = PlaceLabel(pMenu, QStringLiteral("iCashier"), QString(), x + 6, 6, kWidth - x - 12, 20);
    iClock = PlaceLabel(pMenu, QStringLiteral("iClock"), QString(), x + 6, 28, kWidth - x - 12, 20);
    iCash = PlaceLabel(pMenu, QStringLiteral("iCash"), QString(), x + 6, 50, kWidth - x - 12, 20);
}

void fMain::buildLogin()
{
    pLogin = new Panel(this, QStringLiteral("pLogin"));
    pLogin->setGeometry(0, 0, kWidth, kHeight);
    pLogin->setFillColor(QColor(245, 245, 245));

    pcLogo = new Image(this, QStringLiteral("pcLogo"));
    showLogo();
    pcLogo->setGeometry(0, 0, kWidth, 150);

    // Captions start at x = 300 and are 112 wide (420 - 300 - 8); fields start at x = 420 and are
    // 260 wide.
    const int lx = 300, fx = 420, fw = 260, h = 26;
    int y = 200;
    cLanguage = PlaceLabel(pLogin, QStringLiteral("cLanguage"), QStringLiteral("Bahasa:"), lx, y, fx - lx - 8, h);
    iLanguage = new ComboBox(pLogin, QStringLiteral("iLanguage"), true);
    // The language box leaves 44 pixels of the field width for the flag image at x = 640.
    iLanguage->setGeometry(fx, y, fw - 44, h);
    pFlag = new Image(pLogin, QStringLiteral("pFlag"));
    pFlag->setGeometry(fx + fw - 40, y - 2, 40, h + 4);
    // Rows are 40 apart (y = 200, 240, 280, 320); the buttons follow 50 lower at 370.
    y += 40;
    cDatabase = PlaceLabel(pLogin, QStringLiteral("cDatabase"), QStringLiteral("Database:"), lx, y, fx - lx - 8, h);
    iDatabase = new ComboBox(pLogin, QStringLiteral("iDatabase"), false);
    iDatabase->setGeometry(fx, y, fw, h);
    y += 40;
    cUsername = PlaceLabel(pLogin, QStringLiteral("cUsername"), QStringLiteral("Username:"), lx, y, fx - lx - 8, h);
    iUsername = new TextBox(pLogin, QStringLiteral("iUsername"));
    iUsername->setGeometry(fx, y, fw, h);
    y += 40;
    cPassword = PlaceLabel(pLogin, QStringLiteral("cPassword"), QStringLiteral("Password:"), lx, y, fx - lx - 8, h);
    iPassword = new TextBox(pLogin, QStringLiteral("iPassword"));
    iPassword->setPasswordChar(true);
    iPassword->setGeometry(fx, y, fw, h);
    y += 50;
    // Three 84-wide buttons at 88-pixel steps end exactly at the field width: 176 + 84 = 260.
    bLogin = new WanButton(pLogin, QStringLiteral("bLogin"), QStringLiteral("&Login"));
    bLogin->setGeometry(fx, y, 84, 30);
    bNew = new WanButton(pLogin, QStringLiteral("bNew"), QStringLiteral("&Baru"));
    bNew->setGeometry(fx + 88, y, 84, 30);
    bReset = new WanButton(pLogin, QStringLiteral("bReset"), QStringLiteral("&Reset"));
    bReset->setGeometry(fx + 176, y, 84, 30);
    y += 70;
    iEmail = PlaceLabel(pLogin, QStringLiteral("iEmail"), QStringLiteral("support@orvanta.id"), lx, y, 200, 20);
    iWEB = PlaceLabel(pLogin, QStringLiteral("iWEB"), QStringLiteral("www.orvanta.id"), lx + 240, y, 200, 20);
    for (Label* link : {iEmail, iWEB}) {
        link->setForeColor(QColor(0, 0, 200));
        link->MouseMove = [link] { mMain::SetCursorShape(link, 32649); };
    }

    // The note sits right of the login fields and stays hidden until iDatabase_Click finds the
    // sample entry chosen.
    pInfo = new Panel(this, QStringLiteral("pInfo"));
    pInfo->setGeometry(700, 200, 280, 200);
    pInfo->setFrameShape(QFrame::Box);
    pInfo->setFillColor(QColor(255, 255, 225));
    cInfo = new MemoBox(pInfo, QStringLiteral("cInfo"));
    cInfo->setGeometry(6, 6, 268, 188);
    cInfo->setPlainText(QStringLiteral(
        "Velmont Cafe & Resto adalah database contoh untuk sebuah kafe.\r\nLogin dengan Username: Admin dan "
        "Password: admin.\r\nLaporan jurnal dapat dicoba pada tanggal 01/01/2010."));
    pInfo->hide();
    // A click on the note or its text hides it.
    pInfo->Click = [this] { pInfo_Click(); };
    cInfo->Click = [this] { cInfo_Click(); };
    pInfo->MouseMove = [this] { pInfo_MouseMove(); };
    cInfo->MouseMove = [this] { cInfo_MouseMove(); };
    cInfo->viewport()->setCursor(Qt::PointingHandCursor);
    cInfo->setFrameShape(QFrame::NoFrame);
    cInfo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

Image* fMain::menuImage(const QString& key) const
{
    // findChild searches all descendants and gives null when no child of that type has the name.
    return findChild<Image*>(QStringLiteral("b") + key);
}

Label* fMain::menuLabel(const QString& key) const
{
    return findChild<Label*>(QStringLiteral("l") + key);
}

Panel* fMain::menuShape(const QString& key) const
{
    return findChild<Panel*>(QStringLiteral("s") + key);
}

void fMain::Form_Load()
{
    // pLogin keeps the x that AutoCenter gave it and only its y is reset, so it covers the menu
    // bar from the top.
    pcLogo->move(0, 0);
    pLogin->move(pLogin->x(), 0);
    pLogin->setVisible(true);
    pLogin->raise();
    pcLogo->setVisible(true);
    pcLogo->raise();
    // Raised after the logo so a note already showing stays above it.
    if (pInfo->isVisible())
        pInfo->raise();
    // The database list is read from the program folder on each load.
    ReadDB();
    mLang::FillLanguages(iLanguage);
}

void fMain::Form_Activate()
{
    if (pLogin->isVisible())
        iDatabase->setFocus();
}

void fMain::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // Form_Resize runs through runHandler under its own name rather than being called directly.
    runHandler(QStringLiteral("fMain.Form_Resize"), [this] { Form_Resize(); });
}

void fMain::Form_Resize()
{
    AutoCenter();
}

void fMain::AutoCenter()
{
    // Each panel is centred horizontally and keeps its y. With a 1200-wide window a 1000-wide
    // panel goes to x = 100; at the 640 minimum it goes to x = -180 and is cut on both sides. The
    // logo and the note are not moved.
    const double width = this->width();
    for (QWidget* p : {static_cast<QWidget*>(pMenu), static_cast<QWidget*>(pLogin), static_cast<QWidget*>(pCashier),
                       static_cast<QWidget*>(pInventory), static_cast<QWidget*>(pLedger), static_cast<QWidget*>(pHelp)})
        p->move(static_cast<int>(width / 2 - p->width() / 2.0), p->y());
}

void fMain::Form_QueryUnload(bool& Cancel)
{
    // Any answer other than 1 cancels the close and nothing below runs.
    if (mMain::MsgConfirm(QStringLiteral("Keluar dari Aplikasi?"), mMain::MsgTitleConfirm) != 1) {
        Cancel = true;
        return;
    }
    // Pending writes are settled while the session and its windows still exist, before IsClosing
    // is set.
    SettleBeforeLeaving();
    App& a = app();
    a.IsClosing = true;
    // Timers stop before any dialog is unloaded, so no tick reaches a window that is going.
    tClock->setEnabled(false);
    tCount->setEnabled(false);
    QList<Form*> unloaded;
    // Only forms App still knows are unloaded and logged; the main window's own name is logged
    // last, after them.
    for (const QString& name : UnloadOrder) {
        if (Form* f = a.form(name)) {
            f->Unload();
            a.unloadLog << name;
            unloaded << f;
        }
    }
    a.unloadLog << objectName();
    a.beginTearDown();
    // Released in the same order once the unloads are done.
    for (Form* f : unloaded)
        f->deleteLater();
    // Queued with a zero delay, so the callback runs from the event loop after this handler has
    // returned.
    if (a.onMainUnloaded)
        QTimer::singleShot(0, a.onMainUnloaded);
}

void fMain::cInfo_Click()
{
    pInfo->hide();
}

void fMain::pInfo_Click()
{
    pInfo->hide();
}

void fMain::cInfo_MouseMove()
{
    // Both the note and its text box set the same cursor shape while the mouse moves over them.
    mMain::SetCursorShape(cInfo, 32649);
}

void fMain::pInfo_MouseMove()
{
    mMain::SetCursorShape(pInfo, 32649);
}
