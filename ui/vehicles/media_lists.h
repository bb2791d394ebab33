#pragma once
// The vehicle page's media lists: ListBox1 (the vehicle's "Picture" folder), ListBox3 ("Screen")
// and ListBox2 ("Video"); a double click opens the entry with the desktop's default program.
#include <QString>
#include <functional>

namespace zk::ui {

class VehiclesPage;

// JPG_AVI_Show: adds the entries of folder + "/Picture", "/Screen" and "/Video" to their lists
// (the caller empties them); a missing sub-folder leaves its list as it is.
void JPG_AVI_Show(VehiclesPage& page, const QString& vehicleFolder);

// A double click on an entry opens vehicle folder + sub-folder + entry through OpenFile.
// selectedVehicleFolder gives the folder of the vehicle selected in the tree, empty when no
// vehicle is selected (nothing, or a category node).
void openMediaOnDoubleClick(VehiclesPage& page, std::function<QString()> selectedVehicleFolder);

}  // namespace zk::ui
