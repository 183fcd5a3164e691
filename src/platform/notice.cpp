#include "platform/notice.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QStorageInfo>
#include <QTimer>
#include <QWidget>

#include "platform/window.h"
#include "platform/window_p.h"

namespace {

// Long enough for a replace's steps to end in one message.
constexpr int kSettleMs = 50;
constexpr const char* kUntrusted = "untrustedPaths";

QString NoticeName(UINT id) { return QStringLiteral("changeNotice%1").arg(id); }

QFileSystemWatcher* Find(HWND window, UINT id) {
    if (!IsWindow(window) || !window->widget) return nullptr;
    return window->widget->findChild<QFileSystemWatcher*>(NoticeName(id),
                                                          Qt::FindDirectChildrenOnly);
}

// Kinds of file system that another machine changes too.
constexpr const char* kRemote[] = {"nfs",    "nfs4", "cifs", "smb3",  "smbfs",
                                   "smb2",   "9p",   "afs",  "ceph",  "glusterfs",
                                   "lustre", "gpfs", "coda", "davfs", "ncpfs"};

// The system's notice tells only of changes made on this machine.
bool Trusted(const QString& path) {
    const QString type = QString::fromLatin1(QStorageInfo(path).fileSystemType()).toLower();
    for (const char* remote : kRemote)
        if (type == QLatin1String(remote)) return false;
    return !type.startsWith("fuse.");
}

}  // namespace

bool SetChangeNotice(HWND window, UINT id, const std::vector<std::string>& paths) {
    if (!IsWindow(window) || !window->widget) return false;
    QFileSystemWatcher* watcher = Find(window, id);
    if (!watcher) {
        watcher = new QFileSystemWatcher(window->widget.data());
        watcher->setObjectName(NoticeName(id));
        auto* settle = new QTimer(watcher);
        settle->setSingleShot(true);
        settle->setInterval(kSettleMs);
        QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, settle,
                         qOverload<>(&QTimer::start));
        QObject::connect(watcher, &QFileSystemWatcher::fileChanged, settle,
                         qOverload<>(&QTimer::start));
        QObject::connect(settle, &QTimer::timeout, [window, id] {
            if (IsWindow(window)) PostMessage(window, WM_TIMER, id, 0);
        });
    }
    QStringList wanted;
    for (const std::string& p : paths) wanted << QFile::decodeName(QByteArray::fromStdString(p));
    // Files are taken anew each time: one replaced since is another file,
    // which the notice of the old one does not follow.
    if (!watcher->files().isEmpty()) watcher->removePaths(watcher->files());
    QStringList gone;
    for (const QString& p : watcher->directories())
        if (!wanted.contains(p)) gone << p;
    if (!gone.isEmpty()) watcher->removePaths(gone);
    QStringList untrusted = watcher->property(kUntrusted).toStringList();
    for (const QString& p : gone) untrusted.removeAll(p);
    const QStringList folders = watcher->directories();
    bool all = true;
    for (const QString& p : wanted) {
        if (folders.contains(p)) continue;
        if (!watcher->addPath(p)) {
            all = false;
            continue;
        }
        // A folder's kind of file system holds for the files in it.
        if (watcher->directories().contains(p) && !Trusted(p)) untrusted << p;
    }
    watcher->setProperty(kUntrusted, untrusted);
    return all && untrusted.isEmpty();
}

void KillChangeNotice(HWND window, UINT id) { delete Find(window, id); }
