#pragma once
// TForm3 "Picture + Video": the camera's live image (painted by our own widget from the camera's
// frames, so stills and screenshots see it), "Start Video" (video mode) or "Bild" (picture
// mode), "Video Source", "Video Format" and "Close". Made hidden at program start, shown modally
// by the "Picture" and "Video" buttons; the preview starts 100 ms after showing.
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <functional>

#include "media/avi_recorder.h"
#include "media/camera.h"
#include "media/media_files.h"

class QLabel;
class QPushButton;

namespace zk::media {

// The capture area: paints the newest camera frame.
class CaptureArea : public QWidget {
    Q_OBJECT
  public:
    explicit CaptureArea(QWidget* parent = nullptr);
    void setImage(const QImage& image);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QImage image_;
};

// Message boxes and the choice lists, replaceable in tests.
struct Form3Prompts {
    std::function<void(const QString& title, const QString& text)> inform;
    std::function<void(const QString& text)> error;
    // The index chosen from items, or -1 when cancelled.
    std::function<int(const QString& title, const QStringList& items, int current)> choose;
};

class TForm3 : public QDialog {
    Q_OBJECT
  public:
    TForm3(Camera& camera, std::function<QString()> currentVehicleFolder,
           QWidget* parent = nullptr);
    ~TForm3() override;

    void setPrompts(Form3Prompts prompts) { prompts_ = std::move(prompts); }

    // Shows the window modally with "Bild" (picture) or "Start Video" (video).
    void showPictureMode();
    void showVideoMode();

    bool live() const { return live_; }
    bool recording() const { return recorder_.recording(); }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

  private:
    void showMode(bool video);
    void toggleLive();
    bool START_GRABB();
    void STOP_GRABB();
    void fitToCaptureArea();
    // Capture area of this size, window 145 wider and 50 higher.
    void fitTo(const QSize& area);
    void videoSourceClicked();
    void videoFormatClicked();
    void startVideoClicked();
    void stopRecording();
    void SAVE();
    void frameArrived(const QImage& image, qint64 timestampUs);
    void enableButtons(bool on);
    void unableToShowDialog();
    // The text of the hidden message label `name`, as the language in force words it.
    QString message(const char* name) const;
    MediaErrorTexts mediaErrorTexts() const;

    Camera& camera_;
    std::function<QString()> vehicle_folder_;
    Form3Prompts prompts_;
    AviRecorder recorder_;
    QTimer live_timer_;
    bool live_ = false;
    qint64 record_start_us_ = 0;

    CaptureArea* capture_ = nullptr;
    QPushButton* start_video_ = nullptr;
    QPushButton* bild_ = nullptr;
    QLabel* esc_text_ = nullptr;
    QPushButton* source_ = nullptr;
    QPushButton* format_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace zk::media
