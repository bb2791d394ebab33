#pragma once
// Messages of the start that come before any language file is read (the folder with the language
// files may be the very thing that is missing), worded in the stored language: index 0 German,
// 1 English (JvImageComboBox1.ItemIndex); any other index reads as German.
#include <QString>

namespace zk::app {

enum class StartMessage {
    FolderNotMade,  // a data folder cannot be made
    FilesMissing,   // the installed folder of help documents and language files is missing
};

QString startMessage(StartMessage which, int languageIndex, const QString& folder);

}  // namespace zk::app
