#pragma once
// The program's three windows as main() makes them: the main window, the vehicle data dialog and
// the picture and video window, over a temporary application folder.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "../link/fake_driver.h"
#include "../media/fake_camera.h"
#include "media/form3.h"
#include "ui/shell/main_window.h"
#include "ui/vehicles/vehicle_dialog.h"

struct ThreeWindows {
    explicit ThreeWindows(const QString& applicationFolder, QString vehiclesFolder = {})
        : form1(driver,
                zk::ui::WindowFolders{applicationFolder, applicationFolder,
                                      vehiclesFolder.isEmpty() ? applicationFolder : vehiclesFolder,
                                      applicationFolder}),
          form2(new zk::ui::TForm2(&form1)),
          form3(new zk::media::TForm3(
              camera, [applicationFolder] { return applicationFolder; }, &form1)) {
        form1.setVehicleDialog(form2);
        form1.setPictureWindow(form3);
    }
    QList<QWidget*> all() { return {&form1, form2, form3}; }

    zk::test::FakeDriver driver;
    FakeCamera camera;
    zk::ui::TForm1 form1;
    zk::ui::TForm2* form2;
    zk::media::TForm3* form3;
};

// An application folder with the built language files in "language".
inline void copyBuiltLanguageFiles(const QString& applicationFolder) {
    QDir(applicationFolder).mkpath("language");
    for (const char* name : {"German.zlt", "English.zlt"})
        QFile::copy(QString(ZK_BUILT_LANGUAGE_FOLDER) + "/" + name,
                    applicationFolder + "/language/" + name);
}
