// The installation into a fresh prefix: every file where desktops look for
// it, the entries accepted by the freedesktop and AppStream validators, and
// the removal through the install manifest leaving no file behind.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kAppId = QStringLiteral("io.github.tarvel.Tarvel");

struct ToolRun {
    int exitCode = -1;
    QString output;  // stdout and stderr together
};

ToolRun run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        result.output = program + QStringLiteral(" did not finish: ") + process.errorString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.output = QString::fromUtf8(process.readAll());
    return result;
}

// Every regular file and link below the directory, relative to it.
QStringList filesBelow(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

// The test installs from the build directory the user may install from too;
// the manifest it rewrites is put back so that a later uninstall removes
// what the user installed, not the test's prefix.
class KeptManifest {
public:
    explicit KeptManifest(const QString& path) : path_(path) {
        QFile f(path_);
        existed_ = f.open(QIODevice::ReadOnly);
        if (existed_) bytes_ = f.readAll();
    }
    ~KeptManifest() {
        if (!existed_) {
            QFile::remove(path_);
            return;
        }
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes_);
    }
    QByteArray installed() const {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    KeptManifest(const KeptManifest&) = delete;
    KeptManifest& operator=(const KeptManifest&) = delete;

private:
    QString path_;
    bool existed_ = false;
    QByteArray bytes_;
};

TEST(Install, PutsEveryFileInPlaceForValidatorsAndUninstallRemovesThem) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString binaryDir = QStringLiteral(TARVEL_BINARY_DIR);
    const QString manifestPath = binaryDir + QStringLiteral("/install_manifest.txt");
    KeptManifest kept(manifestPath);

    const ToolRun install = run(QStringLiteral(CMAKE_COMMAND),
                            {QStringLiteral("--install"), binaryDir, QStringLiteral("--prefix"), prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    QStringList expected = {
        QStringLiteral("bin/tarvel"),
        QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"),
        QStringLiteral("share/icons/hicolor/scalable/apps/") + kAppId + QStringLiteral(".svg"),
        QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"),
        QStringLiteral("share/doc/tarvel/LICENSE"),
        QStringLiteral("share/doc/tarvel/fonts/OFL.txt"),
        QStringLiteral("include/tarvel.h"),
        QStringLiteral("include/tarvel/core/drawing.h"),
        QStringLiteral("include/tarvel/core/errors.h"),
        QStringLiteral("include/tarvel/core/library_export.h"),
        QStringLiteral("include/tarvel/core/symbol.h"),
        QStringLiteral("include/tarvel/core/symbologies.h"),
        QStringLiteral("include/tarvel/core/text.h"),
        QStringLiteral("lib/libtarvel.so"),
        QStringLiteral("lib/libtarvel.so.1"),
        QStringLiteral("lib/libtarvel.so.1.0"),
        QStringLiteral("lib/pkgconfig/tarvel.pc"),
    };
#ifdef TARVEL_INSTALLS_CLI
    expected << QStringLiteral("bin/tarvel-cli") << QStringLiteral("lib/tarvel/libtarvel-reader.so");
#endif
    const QList<int> iconSizes = {16, 32, 48, 64, 128, 256};
    for (int size : iconSizes)
        expected << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId);
    expected.sort();
    EXPECT_EQ(filesBelow(prefix.path()), expected);

    for (const QString& program : {QStringLiteral("bin/tarvel"), QStringLiteral("bin/tarvel-cli")}) {
        const QFileInfo info(prefix.filePath(program));
        if (info.exists()) {
            EXPECT_TRUE(info.isExecutable()) << program.toStdString();
        }
    }
#ifdef TARVEL_INSTALLS_CLI
    // The installed command line loads its decoder from the installed tree.
    QTemporaryDir out;
    const ToolRun verified =
        run(prefix.filePath(QStringLiteral("bin/tarvel-cli")),
            {QStringLiteral("--symbology"), QStringLiteral("ean13"), QStringLiteral("--data"),
             QStringLiteral("400638133393"), QStringLiteral("--verify"), QStringLiteral("--formats"),
             QStringLiteral("png"), QStringLiteral("--out"), out.path()});
    EXPECT_EQ(verified.exitCode, 0) << verified.output.toStdString();
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("Bar.png"))));
#endif
    // The built-in face's licence, as the checkout has it.
    QFile licence(prefix.filePath(QStringLiteral("share/doc/tarvel/fonts/OFL.txt"))),
        licenceSource(QStringLiteral(TARVEL_SOURCE_DIR "/data/fonts/OFL.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly) && licenceSource.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll() == licenceSource.readAll());
    for (int size : iconSizes) {
        const QImage icon(prefix.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
        EXPECT_TRUE(icon.hasAlphaChannel()) << size;
    }

    const ToolRun desktopCheck = run(QStringLiteral("desktop-file-validate"),
                                 {prefix.filePath(QStringLiteral("share/applications/") + kAppId + QStringLiteral(".desktop"))});
    EXPECT_EQ(desktopCheck.exitCode, 0) << desktopCheck.output.toStdString();
    EXPECT_FALSE(desktopCheck.output.contains(QStringLiteral("error"))) << desktopCheck.output.toStdString();

    const ToolRun metainfoCheck = run(QStringLiteral("appstreamcli"),
                                  {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                                   prefix.filePath(QStringLiteral("share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml"))});
    EXPECT_EQ(metainfoCheck.exitCode, 0) << metainfoCheck.output.toStdString();

    // The whole tree as a desktop sees it: the metadata's launchable must
    // name the installed desktop entry, and its icon must be there.
    const ToolRun treeCheck = run(QStringLiteral("appstreamcli"),
                              {QStringLiteral("validate-tree"), QStringLiteral("--no-net"), prefix.path()});
    EXPECT_EQ(treeCheck.exitCode, 0) << treeCheck.output.toStdString();

    const ToolRun uninstall = run(QStringLiteral(CMAKE_COMMAND),
                              {QStringLiteral("-DMANIFEST=") + manifestPath, QStringLiteral("-P"),
                               QStringLiteral(TARVEL_SOURCE_DIR "/data/uninstall.cmake")});
    EXPECT_EQ(uninstall.exitCode, 0) << uninstall.output.toStdString();
    EXPECT_EQ(filesBelow(prefix.path()), QStringList());
    QStringList manifestLines = QString::fromUtf8(kept.installed()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(manifestLines.size(), expected.size());
}

}  // namespace
