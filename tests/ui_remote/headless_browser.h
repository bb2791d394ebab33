/*
 * Starts a headless chromium as a child process, learns its DevTools port from its standard error,
 * looks up the page's WebSocket address over HTTP and then talks to the page through that socket.
 * open() has to succeed before call() and the methods built on it, because they send over socket_.
 * A request carries its own number, and the handler connected in open() files the reply under that
 * number in replies_, where call() waits for it. The waits run the Qt event loop, so a window in
 * the same process keeps serving the page meanwhile. rendererProcesses() does without the socket
 * and reads /proc.
 */
#pragma once
// A headless chromium driven through its DevTools protocol on 127.0.0.1: opens one page, reads
// values out of it with JavaScript expressions, takes pictures of it at a phone's size. The
// browser process is ended when this object goes.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QtTest>

class HeadlessBrowser {
  public:
    static QString executable() { return QStandardPaths::findExecutable("chromium"); }

    ~HeadlessBrowser() {
        socket_.abort();
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            // Waiting here lets the process end before profile_, the folder it writes to, is
            // removed.
            process_.waitForFinished(5000);
        }
    }

    // Starts the browser on `url`; false with the reason in `error`.
    bool open(const QString& url, QString* error) {
        // Port 0 lets the browser take a free port, which is read back from its output below. The
        // profile folder of its own makes it start without settings from the user's browser.
        process_.start(
            executable(),
            {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--user-data-dir=" + profile_.path(), "--remote-debugging-address=127.0.0.1",
             "--remote-debugging-port=0", "--window-size=390,844",
             // no traffic of its own beyond the page
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-domain-reliability", "--no-default-browser-check", "--lang=en-US", url});
        QString seen;
        static const QRegularExpression listening(
            "DevTools listening on ws://127\\.0\\.0\\.1:(\\d+)/");
        QRegularExpressionMatch m;
        const bool up = QTest::qWaitFor(
            [&] {
                // The output comes in pieces, so it is collected and the whole text is searched:
                // an address split over two reads is still found.
                seen += QString::fromUtf8(process_.readAllStandardError());
                m = listening.match(seen);
                // A browser that failed to start or has ended also stops the wait, so this does
                // not cost the full 60 seconds. The missing match then tells the two cases apart.
                return m.hasMatch() || process_.state() == QProcess::NotRunning;
            },
            60000);
        if (!up || !m.hasMatch()) return fail(error, "no DevTools address: " + seen.right(500));
        const QJsonDocument targets = fetch("http://127.0.0.1:" + m.captured(1) + "/json/list");
        QString page;
        for (const auto& t : targets.array())
            if (t.toObject()["type"].toString() == "page")
                page = t.toObject()["webSocketDebuggerUrl"].toString();
        if (page.isEmpty()) return fail(error, "no page target");
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
            // Messages without an id are events the browser sends unasked; they are dropped.
            if (o.contains("id")) replies_[o["id"].toInt()] = o;
        });
        socket_.open(QUrl(page));
        if (!QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; },
                             10000))
            return fail(error, "DevTools link not opened");
        return true;
    }

    QJsonObject call(const QString& method, const QJsonObject& params = {}) {
        const int id = next_id_++;
        socket_.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{"id", id}, {"method", method}, {"params", params}})
                .toJson(QJsonDocument::Compact)));
        (void)QTest::qWaitFor([&] { return replies_.contains(id); }, 20000);
        return replies_.take(id)["result"].toObject();
    }
    // The value of a JavaScript expression in the page, as text.
    QString evaluate(const QString& expression) {
        const QJsonObject r =
            call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}});
        // call() has already taken off the outer "result"; the one here is the evaluated object
        // inside it. true becomes "true" and a number its digits. With no value or no reply the
        // text is empty, which toInt() reads as 0.
        return r["result"].toObject()["value"].toVariant().toString();
    }
    void setViewport(int width, int height) {
        call("Emulation.setDeviceMetricsOverride",
             {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", true}});
    }
    void saveScreenshot(const QString& file) {
        const QJsonObject r = call("Page.captureScreenshot", {{"format", "png"}});
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray::fromBase64(r["data"].toString().toLatin1()));
    }

    // The page processes (renderers) of this browser: its descendants started as renderers.
    QList<qint64> rendererProcesses() const {
        // Parent of each process by process id, gathered first so that the search below can climb
        // from any process.
        QMap<qint64, qint64> parentOf;
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number) continue;
            QFile stat("/proc/" + entry + "/stat");
            // A process may end between the listing and this read; it is then left out.
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QByteArray text = stat.readAll();  // pid (name) state ppid ...
            // The name may itself hold blanks and brackets, so the split starts behind the last
            // bracket: "42 (a b) S 7 1" gives "S", "7", "1", and entry 1 is the parent, 7.
            const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (rest.size() > 1) parentOf[pid] = rest[1].toLongLong();
        }
        QList<qint64> renderers;
        for (auto it = parentOf.begin(); it != parentOf.end(); ++it) {
            qint64 up = it.value();
            // A renderer need not be a direct child of the browser, so the climb goes up to 8
            // further steps. It stops at the browser, at process 1, or at 0 for a parent that is
            // not in the map.
            for (int depth = 0; depth < 8 && up > 1 && up != process_.processId(); ++depth)
                up = parentOf.value(up, 0);
            if (up != process_.processId()) continue;
            QFile cmdline("/proc/" + QString::number(it.key()) + "/cmdline");
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=renderer"))
                renderers.append(it.key());
        }
        return renderers;
    }

  private:
    // Returns false so that open() can report and leave in one statement; error may be null.
    static bool fail(QString* error, const QString& text) {
        if (error) *error = text;
        return false;
    }
    QJsonDocument fetch(const QString& url) {
        QNetworkAccessManager net;
        std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(QUrl(url))));
        (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 10000);
        // A reply that failed or did not come in time gives no usable JSON, which open() then
        // reports as "no page target".
        return QJsonDocument::fromJson(reply->readAll());
    }

    // Declared before process_, so it is destroyed after it.
    QTemporaryDir profile_;
    QProcess process_;
    QWebSocket socket_;
    QMap<int, QJsonObject> replies_;
    int next_id_ = 1;
};
