#include "history/report_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <vector>

namespace zk::history {
namespace {

// Benches on one shared vehicle folder, each a process of its own, released at the same instant
// to make a report of the same vehicle in the same minute, each with its number in it. Every
// report must survive under a name of its own.
TEST(ReportFiles, reportsMadeInTheSameMinuteByRacingProgramsEachKeepTheirOwnName) {
    QTemporaryDir dir;
    ASSERT_TRUE(makeReportFolder(dir.path()));
    constexpr int kBenches = 6;
    constexpr int kMinutes = 3;
    for (int minute = 0; minute < kMinutes; ++minute) {
        SCOPED_TRACE(minute);
        const QDateTime made(QDate(2026, 12, 14), QTime(9, minute, 30));
        int start[2];
        ASSERT_EQ(pipe(start), 0);
        std::vector<pid_t> benches;
        for (int bench = 0; bench < kBenches; ++bench) {
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(start[1]);
                char c;
                (void)!read(start[0], &c, 1);  // returns once the test closes its end
                // As the report is written: its name first, then the pages (a while), then
                // the finished file put in place under that name.
                const QString path = claimReportPath(dir.path(), made);
                QSaveFile report(path);
                if (path.isEmpty() || !report.open(QIODevice::WriteOnly)) _exit(1);
                report.write(QByteArray::number(bench));
                usleep(20'000);
                _exit(report.commit() ? 0 : 1);
            }
            benches.push_back(pid);
        }
        close(start[0]);
        close(start[1]);
        for (const pid_t pid : benches) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QDir reports(dir.filePath("Report"));
        const QStringList names =
            reports.entryList({made.toString("yyyy-MM-dd-hh-mm") + "*.pdf"}, QDir::Files);
        QSet<QByteArray> kept;
        for (const QString& name : names) {
            QFile f(reports.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            kept.insert(f.readAll());
        }
        EXPECT_EQ(names.size(), kBenches) << names.join(' ').toStdString();
        EXPECT_EQ(kept.size(), kBenches);
    }
}

}  // namespace
}  // namespace zk::history
