#pragma once
// Help documents: PDF files in the folder "Help" beside the program, named by the mode's document
// name, the language suffix and ".pdf" (ABS.pdf has no suffix). Names match without regard to
// letter case. Opening goes through the desktop's default viewer, never through a shell.
#include <QString>

namespace zk::ui {

class HelpDocuments {
  public:
    explicit HelpDocuments(QString applicationFolder) : app_folder_(std::move(applicationFolder)) {}

    void setLanguageSuffix(const QString& suffix) { suffix_ = suffix; }
    QString languageSuffix() const { return suffix_; }

    // The path as formed (ApplicationFolder/Help/<name><suffix>.pdf).
    QString pathFor(const QString& name, bool withSuffix) const;
    // The existing file whose name matches without regard to case; empty when there is none.
    QString find(const QString& name, bool withSuffix) const;
    bool available(const QString& name, bool withSuffix) const {
        return !find(name, withSuffix).isEmpty();
    }

  private:
    QString app_folder_;
    QString suffix_;
};

// OpenFile: asks the desktop to open the file with its default viewer; reports nothing.
void openFile(const QString& path);

}  // namespace zk::ui
