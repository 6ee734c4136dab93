#include "tests/support/rasterise.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

namespace {

// Runs a tool on `input` written to a file of the given name in a fresh
// directory; returns the bytes of `output` there (or its stdout when
// `output` is empty).
QByteArray runTool(const QString& program, QStringList arguments, const QByteArray& input,
                   const QString& inputName, const QString& outputName) {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    QFile in(dir.filePath(inputName));
    EXPECT_TRUE(in.open(QIODevice::WriteOnly) && in.write(input) == input.size());
    in.close();
    for (QString& a : arguments) a.replace(QStringLiteral("{dir}"), dir.path());
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    if (outputName.isEmpty()) return process.readAllStandardOutput();
    QFile out(dir.filePath(outputName));
    EXPECT_TRUE(out.open(QIODevice::ReadOnly)) << program.toStdString() << " wrote no " << outputName.toStdString();
    return out.readAll();
}

}  // namespace

QImage rasterisePdf(const QByteArray& pdf, int dpi) {
    const QByteArray pgm = runTool(QStringLiteral("pdftoppm"),
                                   {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-aa"),
                                    QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                    QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                    QStringLiteral("{dir}/in.pdf"), QStringLiteral("{dir}/page")},
                                   pdf, QStringLiteral("in.pdf"), QStringLiteral("page.pgm"));
    return QImage::fromData(pgm, "PGM");
}

QString pdfText(const QByteArray& pdf) {
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("{dir}/in.pdf"), QStringLiteral("-")}, pdf,
                                     QStringLiteral("in.pdf"), QString()))
        .trimmed();
}

QString pdfPageSize(const QByteArray& pdf) {
    const QString info = QString::fromUtf8(
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("{dir}/in.pdf")}, pdf, QStringLiteral("in.pdf"), QString()));
    for (const QString& line : info.split(u'\n'))
        if (line.startsWith(QLatin1String("Page size:"))) return line.mid(10).trimmed();
    ADD_FAILURE() << "pdfinfo names no page size:\n" << info.toStdString();
    return {};
}

QImage rasteriseSvg(const QByteArray& svg, int dpi) {
    QStringList arguments{QStringLiteral("--format=png"), QStringLiteral("--output={dir}/out.png")};
    if (dpi > 0) arguments << QStringLiteral("--dpi-x=%1").arg(dpi) << QStringLiteral("--dpi-y=%1").arg(dpi);
    const QByteArray png = runTool(QStringLiteral("rsvg-convert"),
                                   arguments << QStringLiteral("{dir}/in.svg"),
                                   svg, QStringLiteral("in.svg"), QStringLiteral("out.png"));
    return QImage::fromData(png, "PNG");
}

std::vector<int> runLengths(const QImage& picture, int row) {
    std::vector<int> runs;
    const auto black = [&](int x) { return qGray(picture.pixel(x, row)) < 128; };
    int x = 0;
    while (x < picture.width() && !black(x)) ++x;
    int last = picture.width() - 1;
    while (last >= x && !black(last)) --last;
    while (x <= last) {
        const bool colour = black(x);
        int end = x;
        while (end + 1 <= last && black(end + 1) == colour) ++end;
        runs.push_back(end - x + 1);
        x = end + 1;
    }
    return runs;
}

}  // namespace testsupport
