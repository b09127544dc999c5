// What a newcomer does first, before `make test`: the program started on the
// build's own program folder, a login to the sample, one sale, and a quit.
// CI runs it before the tests, so that a test that reads the program folder
// instead of its own copy of the generator's files shows at once.
#include "cashier/cashierpanel.h"
#include "cashier/fback.h"
#include "core/app.h"
#include "core/mmain.h"
#include "program/program.h"
#include "shell/fmain.h"
#include "support/testbackend.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qapp(argc, argv);
    QTemporaryDir home;
    App app(QStringLiteral(ORV_DIST_DIR), home.filePath(QStringLiteral("settings.ini")));
    auto* ui = new TestBackend;
    app.setBackend(std::unique_ptr<platform::Backend>(ui));
    ui->scripts[QStringLiteral("fBack")] = [](platform::Form*) { QTest::keyClick(BackWindow(), Qt::Key_Return); };
    fMain* m = mMain::Main();
    m->iDatabase->setText(QStringLiteral("Velmont Cafe & Resto"));
    m->iUsername->setText(QStringLiteral("Admin"));
    m->iPassword->setText(QStringLiteral("admin"));
    m->bLogin->click();
    auto* p = dynamic_cast<CashierPanelView*>(m->cashierPanel());
    const qint64 before = mMain::GetValue(QStringLiteral("select count(*) from cash")).toLongLong();
    if (m->pLogin->isVisible() || !p) {
        std::fprintf(stderr, "newcomer: no login: %s\n", qPrintable(ui->prompts().join(QLatin1Char('\n'))));
        return 1;
    }
    QTest::keyClicks(p->ciCode, QStringLiteral("ESP"));
    QTest::keyClick(p->ciCode, Qt::Key_Return);
    QTest::keyClick(p->ciQuantity, Qt::Key_Return);
    p->ciPay->selectAll();
    QTest::keyClicks(p->ciPay, QStringLiteral("100000"));
    QTest::keyClick(p->ciPay, Qt::Key_Return);
    const qint64 after = mMain::GetValue(QStringLiteral("select count(*) from cash")).toLongLong();
    ui->answers = {platform::MsgOK};
    m->close();
    if (after <= before) {
        std::fprintf(stderr, "newcomer: no sale: %s\n", qPrintable(ui->prompts().join(QLatin1Char('\n'))));
        return 1;
    }
    std::printf("newcomer: logged in to the program folder's sample and sold one item\n");
    return 0;
}
