// The workshop report with four camera pictures (3264 x 2448 JPEG each), from reading the
// pictures to the finished PDF file (target: 1 s).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "history/report_files.h"
#include "ui/history/history_texts.h"
#include "ui/history/report_layout.h"

namespace {

void BM_ReportWithFourPictures(benchmark::State& state) {
    QTemporaryDir dir;
    // QImage::save does not create folders, so the pictures' folder has to exist first.
    QDir(dir.path()).mkpath("Picture");
    for (int i = 0; i < 4; ++i) {
        QImage photo(3264, 2448, QImage::Format_RGB32);
        QPainter p(&photo);
        p.fillRect(photo.rect(), QLinearGradient(0, 0, 3264, 2448));
        // The wrap at 3200 and 2400 keeps each 64 x 48 patch inside the picture: x ends at 3263 at
        // most and y at 2447. For k = 33 the patch starts at 3201 % 3200 = 1 and 2013.
        for (int k = 0; k < 200; ++k)
            p.fillRect(QRect((k * 97) % 3200, (k * 61) % 2400, 64, 48),
                       QColor::fromHsv(k, 200, 200));
        p.end();
        // The date in the name has to match the visit's day set below, because the loop asks for
        // the pictures of that day and fails unless it gets four.
        photo.save(dir.filePath(QString("Picture/2026-03-17-09-0%1.jpg").arg(i)), "JPG", 90);
    }
    zk::ui::history::ReportInput in;
    in.made = QDateTime(QDate(2026, 3, 17), QTime(10, 0));
    in.workshop = {"Zweirad Kowalski", "Hafenstraße 12", "28195 Bremen"};
    in.vehicle = {true, "Moto Guzzi V7 III", "ZGUKDA0099", "2019", "rot", "Jana", "HB-JK 77"};
    in.visit.day = in.made.date();
    zk::history::KeptState s;
    s.rpm = 1200;
    s.channels[0] = {true, 250, 12};
    s.channels[1] = {true, 226, -12};
    in.visit.before = {in.made, s};
    in.visit.after = {in.made, s};
    in.visit.faults = {{in.made, {zk::history::FaultList::MotronicRead, {"P0301", "P0171"}}}};
    const auto text = [](const char* n) { return zk::ui::history::historyText(nullptr, n); };
    for (auto _ : state) {
        // Loaded anew in each iteration, so reading the pictures counts towards the report's time;
        // the PDF goes to the same path every time.
        in.pictures =
            zk::ui::history::loadPictures(zk::history::picturesOfDay(dir.path(), in.visit.day));
        const QString error = zk::ui::history::writeReportPdf(dir.filePath("report.pdf"), in, text);
        if (!error.isEmpty() || in.pictures.size() != 4) state.SkipWithError("no report");
    }
}
BENCHMARK(BM_ReportWithFourPictures)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Fonts and text painting need a living application object, so it is made before any benchmark
    // runs.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
