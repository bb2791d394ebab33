// Help documents through the whole window: which help buttons page entry enables, by language and
// by the files present; which document each help button opens; and the built documents themselves.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "../link/fake_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/kit/help_table.h"
#include "ui/shell/main_window.h"

using zk::Page;

class HelpTests : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> app_;
    zk::test::FakeDriver driver_;
    std::unique_ptr<zk::ui::TForm1> window_;

    void putDocuments(const QStringList& names) {
        for (const QString& name : names) {
            QFile f(app_->filePath("Help/" + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF-1.4\n");
        }
    }
    void removeDocuments() {
        QDir help(app_->filePath("Help"));
        for (const QString& name : help.entryList(QDir::Files)) QVERIFY(help.remove(name));
    }
    QPushButton* button(const QString& name) {
        auto* b = window_->findChild<QPushButton*>(name);
        if (!b) qFatal("no button %s", qPrintable(name));
        return b;
    }

  private slots:
    void init() {
        app_ = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir(app_->path()).mkpath("Help"));
        const QString dir = app_->path();
        window_ =
            std::make_unique<zk::ui::TForm1>(driver_, zk::ui::WindowFolders{dir, dir, dir, dir});
    }
    void cleanup() {
        window_.reset();
        app_.reset();
    }

    void enteringAPageEnablesItsHelpOnlyWhenTheDocumentIsThere_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        const QString help = "JvXPButton30";
        QTest::addRow("German document, German chosen")
            << 1 << QStringList{"M02-de.pdf"} << Page::motroniclesen << help << true;
        QTest::addRow("only the German document, English chosen")
            << 2 << QStringList{"M02-de.pdf"} << Page::motroniclesen << help << false;
        QTest::addRow("letter case ignored")
            << 2 << QStringList{"m03-1-EN.PDF"} << Page::Motronic_reset_1 << help << true;
        QTest::addRow("ABS read") << 1 << QStringList{"M04-de.pdf"} << Page::abslesen << help
                                  << true;
        QTest::addRow("ABS clear without its document")
            << 1 << QStringList{"M04-de.pdf"} << Page::absclear << help << false;
        QTest::addRow("throttle potentiometer")
            << 2 << QStringList{"M06-1-en.pdf"} << Page::drosselklappenpoti1 << help << true;
        QTest::addRow("brake test")
            << 2 << QStringList{"M13-en.pdf"} << Page::Bremstest << "JvXPButton73" << true;
        QTest::addRow("brake test, other language only")
            << 1 << QStringList{"M13-en.pdf"} << Page::Bremstest << "JvXPButton73" << false;
        QTest::addRow("ABS technique has no suffix")
            << 2 << QStringList{"ABS.pdf"} << Page::absclear << "JvXPButton3" << true;
        QTest::addRow("a suffixed ABS document does not count")
            << 1 << QStringList{"ABS-de.pdf"} << Page::abslesen << "JvXPButton3" << false;
    }
    void enteringAPageEnablesItsHelpOnlyWhenTheDocumentIsThere() {
        QFETCH(int, language);
        QFETCH(QStringList, files);
        QFETCH(Page, page);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        putDocuments(files);
        window_->Translate(language);
        this->button(button)->setEnabled(!enabled);
        window_->showPage(page, zk::Sheet::Keep);
        QCOMPARE(this->button(button)->isEnabled(), enabled);
    }

    void theSecondPageOfAPairKeepsTheStateTheFirstGave() {
        putDocuments({"M04-de.pdf", "ABS.pdf"});
        window_->Translate(1);
        window_->showPage(Page::abslesen, zk::Sheet::TabSheet6);
        QVERIFY(button("JvXPButton30")->isEnabled());
        QVERIFY(button("JvXPButton3")->isEnabled());
        removeDocuments();
        window_->showPage(Page::abslesen2, zk::Sheet::Keep);  // no check here
        QVERIFY(button("JvXPButton30")->isEnabled());
        QVERIFY(button("JvXPButton3")->isEnabled());
        window_->showPage(Page::absclear, zk::Sheet::Keep);  // a first page checks again
        QVERIFY(!button("JvXPButton30")->isEnabled());
        QVERIFY(!button("JvXPButton3")->isEnabled());
    }

    void vacuumHelpStaysEnabledWithoutItsDocument() {
        window_->Translate(2);
        for (Page p : {Page::anzeigeunterdruck, Page::differenzdruck, Page::synchronlog})
            window_->showPage(p, zk::Sheet::Keep);
        for (const char* name : {"JvXPButton52", "TabSheet4Hilfe", "TabSheet5Hilfe"})
            QVERIFY2(button(name)->isEnabled(), name);
    }

    void eachHelpButtonOpensItsDocument_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("document");  // "-" suffix added, "" none
        QTest::addRow("vacuum curves") << "JvXPButton52" << Page::anzeigeunterdruck << "M01-1-";
        QTest::addRow("round gauges") << "TabSheet4Hilfe" << Page::differenzdruck2 << "M01-1-";
        QTest::addRow("synchronisation log") << "TabSheet5Hilfe" << Page::synchronlog << "M01-1-";
        QTest::addRow("second ABS page") << "JvXPButton30" << Page::absclear1 << "M05-";
        QTest::addRow("ABS technique on the trace") << "JvXPButton3" << Page::abslesen2 << "ABS";
        QTest::addRow("brake test") << "JvXPButton73" << Page::Bremstest << "M13-";
        QTest::addRow("voltmeter has none") << "JvXPButton30" << Page::Voltage << "";
        QTest::addRow("remote view window, any page")
            << "RemoteHelp" << Page::synchronlog << "Remote-";
    }
    void eachHelpButtonOpensItsDocument() {
        QFETCH(QString, button);
        QFETCH(Page, page);
        QFETCH(QString, document);
        const auto found = zk::ui::helpDocumentFor(button.toStdString(), page);
        const QString got = found ? QString::fromLatin1(found->name.data(), found->name.size()) +
                                        (found->withSuffix ? "-" : "")
                                  : QString();
        QCOMPARE(got, document);
    }

    void everyDocumentOfTheTableIsBuiltInBothLanguages() {
        const QDir built(QStringLiteral(ZK_HELP_FOLDER));
        QStringList wanted;
        for (const zk::ui::HelpRow& row : zk::ui::helpTable()) {
            const QString name = QString::fromLatin1(row.document.data(), row.document.size());
            if (row.withSuffix)
                wanted << name + "-de.pdf" << name + "-en.pdf";
            else
                wanted << name + ".pdf";
        }
        // The guide's document is built in both languages whether or not a button opens it yet.
        wanted << "Guide-de.pdf"
               << "Guide-en.pdf";
        wanted.removeDuplicates();
        QCOMPARE(wanted.size(), 21);
        for (const QString& name : wanted) {
            QFile f(built.filePath(name));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
            QCOMPARE(f.read(4), QByteArray("%PDF"));
            QVERIFY2(f.size() > 10000, qPrintable(name));
        }
    }
};

ZK_QTEST_MAIN(HelpTests)
#include "help_tests.moc"
