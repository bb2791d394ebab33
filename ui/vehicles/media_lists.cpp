/*
 * Fills the three media lists of a vehicle and opens an entry on a double click. Both functions go
 * through the same table of list and media kind, so the folder an entry is listed from is also the
 * one it is opened from.
 */
#include "ui/vehicles/media_lists.h"

#include <QListWidget>
#include <array>
#include <memory>
#include <utility>

#include "media/media_files.h"
#include "ui/kit/help_documents.h"
#include "ui/vehicles/vehicles_page.h"

namespace zk::ui {

namespace {

using zk::media::MediaKind;

std::array<std::pair<QListWidget*, MediaKind>, 3> mediaLists(VehiclesPage& page) {
    return {{{page.pictures(), MediaKind::Picture},
             {page.screens(), MediaKind::Screen},
             {page.videos(), MediaKind::Video}}};
}

}  // namespace

void JPG_AVI_Show(VehiclesPage& page, const QString& vehicleFolder) {
    for (const auto& [list, kind] : mediaLists(page))
        list->addItems(zk::media::listFolderEntries(vehicleFolder + QLatin1Char('/') +
                                                    zk::media::subFolderName(kind)));
}

void openMediaOnDoubleClick(VehiclesPage& page, std::function<QString()> selectedVehicleFolder) {
    // The three connections share one copy of the callback through this pointer, which lives as
    // long as the last of them.
    auto folderOf = std::make_shared<std::function<QString()>>(std::move(selectedVehicleFolder));
    for (const auto& [list, kind] : mediaLists(page)) {
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [list, kind, folderOf](QListWidgetItem*) {
                             // Asked at each double click, not when connecting, so the path
                             // follows the present selection in the tree.
                             const QString folder = (*folderOf)();
                             QListWidgetItem* entry = list->currentItem();
                             if (folder.isEmpty() || !entry || !entry->isSelected()) return;
                             openFile(folder + QLatin1Char('/') + zk::media::subFolderName(kind) +
                                      QLatin1Char('/') + entry->text());
                         });
    }
}

}  // namespace zk::ui
