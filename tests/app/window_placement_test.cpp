// Window placements in a settings file in a temporary folder: a window is stored only once it
// has been shown, so one that stayed hidden keeps what an earlier run stored (or nothing) and
// never comes back at (0,0). The start's messages are worded in the stored language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include "app/start_messages.h"
#include "app/window_placement.h"

namespace {

struct PlacementCase {
    const char* what;
    bool storedBefore;  // an earlier run left (300,200) 400x300
    bool shown;         // shown at (500,400) 420x310 during this run
    std::optional<QRect> expected;
};

TEST(WindowPlacement, storedOnlyOnceTheWindowHasBeenShown) {
    const QRect earlier(300, 200, 400, 300), now(500, 400, 420, 310);
    const PlacementCase cases[] = {
        {"never shown, nothing stored", false, false, std::nullopt},
        {"never shown, an earlier placement stays", true, false, earlier},
        {"shown: its placement now", false, true, now},
        {"shown: replaces the earlier one", true, true, now},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString ini = dir.filePath("Voltiga2.ini");
        if (c.storedBefore) {
            zk::app::SettingsStore before(ini);
            before.setPlacement("Form3", {0, earlier});
            before.sync();
        }
        {
            QWidget window;
            zk::app::WindowPlacement placement(window, "Form3");
            window.setGeometry(now);
            if (c.shown) {
                window.show();
                window.setGeometry(now);
                window.hide();  // closed again before the program ends
            }
            zk::app::SettingsStore store(ini);
            placement.save(store);
            store.sync();
        }
        const auto stored = zk::app::SettingsStore(ini).placement("Form3");
        ASSERT_EQ(stored.has_value(), c.expected.has_value());
        if (stored) {
            EXPECT_EQ(stored->geometry, *c.expected);
        }
    }
}

TEST(StartMessages, followTheStoredLanguage) {
    using zk::app::StartMessage;
    struct Case {
        StartMessage which;
        int language;
        QString expected;
    };
    const Case cases[] = {
        {StartMessage::FolderNotMade, 0, "Der Ordner /x kann nicht angelegt werden."},
        {StartMessage::FolderNotMade, 1, "The folder /x cannot be created."},
        {StartMessage::FolderNotMade, 7, "Der Ordner /x kann nicht angelegt werden."},
        {StartMessage::FilesMissing, 0,
         "Die Hilfedokumente und Sprachdateien fehlen: der Ordner /x existiert nicht. Neu "
         "installieren mit: sudo apt install --reinstall zelkor2"},
        {StartMessage::FilesMissing, 1,
         "The help documents and language files are missing: the folder /x does not exist. "
         "Reinstall with: sudo apt install --reinstall zelkor2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::app::startMessage(c.which, c.language, "/x"), c.expected) << c.language;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
