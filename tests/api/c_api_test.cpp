// libtarvel's C API, through the shared library alone and without Qt's
// application object, as a C program or Python's ctypes uses it: the files,
// text lines and all, are tarvel-cli's byte for byte and read back as the
// completed data, the options keep the command line's defaults, rules and
// messages, NULL does no harm, threads draw the same bytes as one, and the
// library needs no Qt.

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tarvel.h"
#include "tests/cli/cli_process.h"
#include "tests/support/process_facts.h"

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

// unique_ptr calls its deleter only for a non-null pointer, so a null result never reaches
// tarvel_result_free through here; the NullArguments test makes that call itself.
struct ResultFree {
    void operator()(tarvel_result* r) const { tarvel_result_free(r); }
};
struct RequestFree {
    void operator()(tarvel_request* r) const { tarvel_request_free(r); }
};
using Result = std::unique_ptr<tarvel_result, ResultFree>;
using Request = std::unique_ptr<tarvel_request, RequestFree>;

// Applies the options in order to a fresh request. A return of 0 from tarvel_request_set means
// only that the name is known: a bad value such as bar-height "hoch" passes here and is refused
// later by tarvel_draw, which is why the refusal cases can use this helper too. The check is an
// EXPECT because gtest's ASSERT macros need a function returning void.
Request request(const Options& options) {
    Request r(tarvel_request_new());
    for (const auto& [name, value] : options)
        EXPECT_EQ(tarvel_request_set(r.get(), name.c_str(), value.c_str()), 0) << name;
    return r;
}

// Copies the file out of the result, so the string stays usable after the result is freed. The
// length comes from the call because a picture file may contain zero bytes. A null pointer becomes
// an empty string, so callers that must tell a refusal from an empty file check tarvel_result_ok
// first.
std::string bytesOf(const tarvel_result* result) {
    size_t size = 0;
    const unsigned char* bytes = tarvel_result_bytes(result, &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

// A drawn file has a null refusal, and a std::string must not be built from a null pointer. It
// becomes empty text here, so the function can stand in any failure message.
std::string refusalOf(const tarvel_result* result) {
    const char* refusal = tarvel_result_refusal(result);
    return refusal ? refusal : "";
}

// The text zxing-cpp reads from a picture, padded with white.
std::string decoded(const QImage& picture, ZXing::BarcodeFormat format) {
    // The margin goes on all four sides: a picture of 100 by 50 pixels becomes 140 by 90. The
    // reader thus finds a light border even where the drawing itself has little or none.
    constexpr int kMargin = 20;
    QImage padded(picture.width() + 2 * kMargin, picture.height() + 2 * kMargin, QImage::Format_Grayscale8);
    // QImage leaves the pixels of a new image uninitialised, so the fill must come before the copy
    // or the margin would hold arbitrary greys.
    padded.fill(255);
    // One byte per pixel makes width() the number of bytes to copy per row; a black and white
    // picture may pack eight pixels into a byte.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // Rows are copied one at a time because QImage pads each row to a multiple of four bytes. A
    // picture 101 pixels wide has rows of 104 bytes, its padded copy of 141 pixels has rows of
    // 144, so one block copy would shear it.
    for (int y = 0; y < grey.height(); ++y)
        std::copy(grey.constScanLine(y), grey.constScanLine(y) + grey.width(), padded.scanLine(y + kMargin) + kMargin);
    // The view only points at the pixels, so padded must live until the reading is done. The row
    // length is passed because it can exceed the width.
    const ZXing::ImageView view(padded.constBits(), padded.width(), padded.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(padded.bytesPerLine()));
    // Only the expected symbology is allowed, so a symbol that reads as some other kind counts as
    // unreadable.
    const ZXing::Result result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(format).setTryHarder(true));
    // The placeholder equals no case's completed text, so a failed reading shows up as a plain
    // mismatch.
    return result.isValid() ? result.text() : "(nicht lesbar)";
}

// An SVG as librsvg renders it, a size in millimetres at `dpi`.
QImage rasterisedSvg(const std::string& svg, int dpi) {
    // The SVG goes in through standard input and the PNG comes back on standard output, with no
    // file between. Every failure returns a null image, which the caller has to check for.
    QProcess rsvg;
    rsvg.start(QStringLiteral("rsvg-convert"),
               {QStringLiteral("--format=png"), QStringLiteral("--background-color=white"),
                QStringLiteral("--dpi-x=%1").arg(dpi), QStringLiteral("--dpi-y=%1").arg(dpi)});
    // Without rsvg-convert installed the image is null, and the SVG cases fail rather than being
    // skipped.
    if (!rsvg.waitForStarted()) return {};
    rsvg.write(svg.data(), static_cast<qint64>(svg.size()));
    // Closing the channel gives rsvg-convert its end of input. Without it the program would keep
    // waiting for more, and waitForFinished would run into its timeout.
    rsvg.closeWriteChannel();
    if (!rsvg.waitForFinished() || rsvg.exitCode() != 0) return {};
    return QImage::fromData(rsvg.readAllStandardOutput(), "PNG");
}

// The title becomes part of the test's name, so it must be unique within the suite and hold only
// letters, digits and underscores. The completed text serves twice: as the data the library
// reports, and as what the reader must find in those files that are decoded.
struct DrawCase {
    const char* title;
    Options options;
    const char* format;
    ZXing::BarcodeFormat decoder;
    const char* completed;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of DrawCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.title; }

class DrawnLikeTheCommandLine : public ::testing::TestWithParam<DrawCase> {};

// Each file is the one tarvel-cli writes for the same options, and reads
// back as the completed text.
TEST_P(DrawnLikeTheCommandLine, SameBytesAndReadsBack) {
    const DrawCase& c = GetParam();
    const Request r = request(c.options);
    const Result result(tarvel_draw(r.get(), c.format));
    // An ASSERT, since a refused drawing has neither bytes nor completed data to compare.
    ASSERT_TRUE(tarvel_result_ok(result.get())) << refusalOf(result.get());
    EXPECT_EQ(tarvel_result_refusal(result.get()), nullptr);
    EXPECT_STREQ(tarvel_result_completed(result.get()), c.completed);
    const std::string bytes = bytesOf(result.get());

    // The same options are rebuilt as command line arguments: {"factor", "4"} becomes --factor 4.
    QStringList arguments;
    for (const auto& [name, value] : c.options) {
        arguments << QString::fromStdString("--" + name);
        // On the command line --complete stands alone, so its value from the C API is dropped;
        // passing it on would leave a stray argument. A case here may therefore give "complete"
        // only a value that means on.
        if (name != "complete") arguments << QString::fromStdString(value);
    }
    arguments << QStringLiteral("--formats") << QString::fromLatin1(c.format) << QStringLiteral("--stdout");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const clitest::CliResult cli = clitest::runCli(arguments, dir.path());
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    // Compared inside EXPECT_TRUE so that a difference does not print two whole binary files.
    EXPECT_TRUE(bytes == cli.out.toStdString()) << "differs from tarvel-cli's " << c.format;

    // A std::string makes the comparisons below compare characters; two const char pointers would
    // compare addresses.
    const std::string format = c.format;
    // Files in these formats are turned back into pixels and decoded; the other cases rest on the
    // byte comparison and the completed data.
    if (format == "png" || format == "bmp" || format == "svg") {
        // At 300 dpi a module 0.33 mm wide becomes about 3.9 pixels (0.33 / 25.4 * 300).
        const QImage picture = format == "svg" ? rasterisedSvg(bytes, 300)
                                               : QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()),
                                                                  static_cast<int>(bytes.size()));
        // Null when rsvg-convert failed or the bytes are no readable picture, which is reported
        // here instead of as an unreadable symbol.
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(decoded(picture, c.decoder), c.completed);
    }
}

// Several cases give data without its check digit. For 400638133368 the digits in odd places sum
// to 17 and those in even places to 28; 17 + 3 * 28 = 101, and 9 more reach 110, hence
// 4006381333689. 12345 likewise gains a 7, which also gives Interleaved 2 of 5 the even count of
// digits it needs. CompletedCheckDigit has a wrong last digit replaced. The spellings "0,33" and
// "EAN13" check that a decimal comma and capitals are accepted.
INSTANTIATE_TEST_SUITE_P(
    Formats, DrawnLikeTheCommandLine,
    ::testing::Values(
        DrawCase{"Ean13Png",
                 {{"symbology", "ean13"}, {"data", "400638133368"}, {"text-size", "0"}, {"bar-height", "60"}},
                 "png",
                 ZXing::BarcodeFormat::EAN13,
                 "4006381333689"},
        DrawCase{"Ean13SvgOnPaper",
                 {{"symbology", "ean13"},
                  {"data", "4006381333689"},
                  {"text-size", "0"},
                  {"module-width", "0,33"},
                  {"dpi", "300"}},
                 "svg",
                 ZXing::BarcodeFormat::EAN13,
                 "4006381333689"},
        DrawCase{"Code128Svg",
                 {{"symbology", "code128"}, {"data", "Tarvel 128"}, {"text-size", "0"}},
                 "SVG",
                 ZXing::BarcodeFormat::Code128,
                 "Tarvel 128"},
        DrawCase{"QrPngFactor",
                 {{"symbology", "qr"}, {"data", "Grüße aus Tarvel"}, {"factor", "4"}, {"ec", "q"}},
                 "png",
                 ZXing::BarcodeFormat::QRCode,
                 "Grüße aus Tarvel"},
        DrawCase{"DataMatrixBmp",
                 {{"symbology", "datamatrix"}, {"data", "Tarvel"}, {"shape", "rect"}, {"factor", "4"}},
                 "bmp",
                 ZXing::BarcodeFormat::DataMatrix,
                 "Tarvel"},
        DrawCase{"CompletedCheckDigit",
                 {{"symbology", "EAN13"}, {"data", "4006381333680"}, {"text-size", "0"}, {"complete", ""}},
                 "bmp",
                 ZXing::BarcodeFormat::EAN13,
                 "4006381333689"},
        DrawCase{"Interleaved",
                 {{"symbology", "i25"}, {"data", "12345"}, {"text-size", "0"}, {"ratio", "1:2"}},
                 "bmp90",
                 ZXing::BarcodeFormat::ITF,
                 "123457"},
        DrawCase{"Emf",
                 {{"symbology", "code128b"}, {"data", "Tarvel"}, {"text-size", "0"}},
                 "emf",
                 ZXing::BarcodeFormat::Code128,
                 "Tarvel"},
        DrawCase{"Jpeg",
                 {{"symbology", "code39"}, {"data", "TARVEL"}, {"text-size", "0"}, {"quiet-zone", "standard"}},
                 "jpeg",
                 ZXing::BarcodeFormat::Code39,
                 "TARVEL"},
        DrawCase{"EmfOnPaper",
                 {{"symbology", "upca"},
                  {"data", "03600029145"},
                  {"text-size", "0"},
                  {"size", "standard"},
                  {"dpi", "600"}},
                 "emf",
                 ZXing::BarcodeFormat::UPCA,
                 "036000291452"},
        DrawCase{"PdfOnPaper",
                 {{"symbology", "qr"}, {"data", "1"}, {"module-width", "0.5"}, {"dpi", "300"}},
                 "pdf",
                 ZXing::BarcodeFormat::QRCode,
                 "1"},
        // With their text lines, at the default text size.
        DrawCase{"Ean13PngWithText",
                 {{"symbology", "ean13"}, {"data", "400638133368"}},
                 "png",
                 ZXing::BarcodeFormat::EAN13,
                 "4006381333689"},
        DrawCase{"Code39SvgWithText",
                 {{"symbology", "code39"}, {"data", "TARVEL-39"}},
                 "svg",
                 ZXing::BarcodeFormat::Code39,
                 "TARVEL-39"},
        DrawCase{"Code128PdfWithText",
                 {{"symbology", "code128"}, {"data", "Grüße (128)"}},
                 "pdf",
                 ZXing::BarcodeFormat::Code128,
                 "Grüße (128)"},
        DrawCase{"UpcaBmpWithTextOnPaper",
                 {{"symbology", "upca"}, {"data", "03600029145"}, {"module-width", "0.33"}, {"dpi", "300"}},
                 "bmp",
                 ZXing::BarcodeFormat::UPCA,
                 "036000291452"},
        DrawCase{"Itf14EmfWithText",
                 {{"symbology", "itf14"}, {"data", "1540014128876"}},
                 "emf",
                 ZXing::BarcodeFormat::ITF,
                 "15400141288763"}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return std::string(info.param.title); });

// Cases that name no symbology are drawn with the default one, so a changed default can change
// their messages.
struct RefusalCase {
    const char* title;
    Options options;
    const char* format;
    const char* refusal;  // the whole German message
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.title; }

class Refused : public ::testing::TestWithParam<RefusalCase> {};

// A refusal is carried by a result object, not by a null pointer. That object must hold the
// message and nothing else: no bytes, a size of 0 and no completed data.
TEST_P(Refused, NamesWhyAndHoldsNoFile) {
    const RefusalCase& c = GetParam();
    const Request r = request(c.options);
    const Result result(tarvel_draw(r.get(), c.format));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(tarvel_result_ok(result.get()), 0);
    EXPECT_EQ(refusalOf(result.get()), c.refusal);
    // Starts at 1 so that the 0 expected below must have been written by the call.
    size_t size = 1;
    EXPECT_EQ(tarvel_result_bytes(result.get(), &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(tarvel_result_completed(result.get()), nullptr);
}

// The messages are compared whole, so a new symbology or format in a list of allowed values
// changes the expected text here too. CompleteSwitchedOff must give the same refusal as leaving
// the option out. In NotUtf8 the byte FF can occur nowhere in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    ::testing::Values(
        RefusalCase{"WrongCheckDigit",
                    {{"symbology", "ean13"}, {"data", "4006381333680"}, {"text-size", "0"}},
                    "png",
                    "Prüfziffer 0 falsch, richtig wäre 9"},
        RefusalCase{"CompleteSwitchedOff",
                    {{"symbology", "ean13"}, {"data", "4006381333680"}, {"text-size", "0"}, {"complete", "false"}},
                    "png",
                    "Prüfziffer 0 falsch, richtig wäre 9"},
        RefusalCase{"NoData", {{"symbology", "code39"}}, "png", "keine Daten"},
        RefusalCase{"BarHeightNoNumber",
                    {{"data", "A"}, {"bar-height", "hoch"}},
                    "png",
                    "--bar-height: »hoch« ist keine ganze Zahl (erlaubt: 0 bis 32767)"},
        RefusalCase{"FactorOutOfRange",
                    {{"data", "A"}, {"factor", "4"}},
                    "png",
                    "--factor: 4 liegt nicht im erlaubten Bereich 1 bis 3"},
        RefusalCase{"WidthWithoutDpi",
                    {{"data", "A"}, {"module-width", "0.33"}},
                    "png",
                    "--module-width und --dpi gehören zusammen: die Modulbreite in Millimetern und die Auflösung der "
                    "Dateien, z. B. --module-width 0.33 --dpi 300"},
        RefusalCase{"EcForCode39",
                    {{"data", "A"}, {"ec", "H"}},
                    "png",
                    "--ec gilt nur für QR-Code, GS1 QR-Code und GS1 Digital Link"},
        RefusalCase{
            "UnknownSymbology",
            {{"symbology", "ean14"}, {"data", "1"}},
            "png",
            "--symbology: unbekannte Symbologie »ean14« (erlaubt: code39, i25, ean13, ean8, code128a, code128b, "
            "code128c, code128-gs1, code128, gs1-128, upca, upce, isbn, itf14, qr, gs1-qr, datamatrix, "
            "gs1-datamatrix, digital-link, ifa-ppn)"},
        RefusalCase{"BadSwitch",
                    {{"symbology", "qr"}, {"data", "1"}, {"dl-uppercase", "ja"}},
                    "png",
                    "--dl-uppercase: »ja« ist kein Schalterwert (erlaubt: leer, 1 oder true für an, 0 oder false für "
                    "aus)"},
        RefusalCase{"DataAndHex",
                    {{"symbology", "qr"}, {"data", "1"}, {"data-hex", "00"}},
                    "png",
                    "--data und --data-hex schließen einander aus"},
        RefusalCase{"NotUtf8", {{"data", "A\xFF"}}, "png", "--data: kein gültiger UTF-8-Text"},
        RefusalCase{"UnknownFormat",
                    {{"data", "A"}},
                    "gif",
                    "Unbekanntes Format »gif« (erlaubt: bmp, bmp90, bmp180, jpeg, emf, png, svg, pdf)"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.title); });

// "complete" is a flag: on with "", "1" or "true" in any case.
TEST(Switches, CompleteTakesEmptyOneAndTrue) {
    // The data ends in the wrong check digit 0, so a value read as off would be refused; success
    // and the corrected 9 together prove the switch was on. " 1 " covers blanks around the value.
    for (const char* on : {"", "1", "true", "TRUE", " 1 "}) {
        const Request r =
            request({{"symbology", "ean13"}, {"data", "4006381333680"}, {"text-size", "0"}, {"complete", on}});
        const Result result(tarvel_draw(r.get(), "png"));
        ASSERT_TRUE(tarvel_result_ok(result.get())) << on << ": " << refusalOf(result.get());
        EXPECT_STREQ(tarvel_result_completed(result.get()), "4006381333689") << on;
    }
}

// tarvel_request_set returns 0 for a known name and 1 for an unknown one. It does not judge the
// value: factor 9 is accepted here and refused only when drawn.
TEST(Options, UnknownNamesAreRefusedAndNullValueRestoresTheDefault) {
    const Request r(tarvel_request_new());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(tarvel_request_set(r.get(), "farbe", "rot"), 1);
    // Names are given without the command line's dashes.
    EXPECT_EQ(tarvel_request_set(r.get(), "--data", "A"), 1);
    EXPECT_EQ(tarvel_request_set(r.get(), "out", "labels"), 1);  // tarvel-cli's, not a drawing's
    EXPECT_EQ(tarvel_request_set(r.get(), "data", "A"), 0);
    EXPECT_EQ(tarvel_request_set(r.get(), "text-size", "0"), 0);
    EXPECT_EQ(tarvel_request_set(r.get(), "factor", "9"), 0);
    const Result refused(tarvel_draw(r.get(), "png"));
    EXPECT_EQ(tarvel_result_ok(refused.get()), 0);
    // The same request is used again after its refusal. Had NULL left the 9 in place, the second
    // drawing would be refused as well.
    EXPECT_EQ(tarvel_request_set(r.get(), "factor", nullptr), 0);
    const Result drawn(tarvel_draw(r.get(), "png"));
    EXPECT_EQ(tarvel_result_ok(drawn.get()), 1) << refusalOf(drawn.get());
    EXPECT_STREQ(tarvel_result_completed(drawn.get()), "A");
}

// A null request or name gives -1, distinct from the 1 for an unknown name. tarvel_draw answers
// null arguments with a result that holds a refusal, so the caller has one way to learn of every
// failure tested here.
TEST(NullArguments, NeverCrash) {
    EXPECT_EQ(tarvel_request_set(nullptr, "data", "A"), -1);
    const Request r(tarvel_request_new());
    EXPECT_EQ(tarvel_request_set(r.get(), nullptr, "A"), -1);

    const Result noRequest(tarvel_draw(nullptr, "png"));
    ASSERT_NE(noRequest, nullptr);
    EXPECT_EQ(tarvel_result_ok(noRequest.get()), 0);
    EXPECT_EQ(refusalOf(noRequest.get()), "Kein Auftrag zum Zeichnen (NULL)");
    // This request has no data either, yet the refusal names the format: a null format is reported
    // first.
    const Result noFormat(tarvel_draw(r.get(), nullptr));
    ASSERT_NE(noFormat, nullptr);
    EXPECT_EQ(refusalOf(noFormat.get()), "Kein Format (NULL)");

    EXPECT_EQ(tarvel_result_ok(nullptr), 0);
    // Any value other than 0 would do; it shows that the size is written even when there is no
    // result.
    size_t size = 7;
    EXPECT_EQ(tarvel_result_bytes(nullptr, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(tarvel_result_completed(nullptr), nullptr);
    EXPECT_EQ(tarvel_result_refusal(nullptr), nullptr);
    // Called directly because the smart pointers above never pass null to their deleters.
    tarvel_result_free(nullptr);
    tarvel_request_free(nullptr);
}

TEST(Ownership, ResultOutlivesItsRequest) {
    Request r = request({{"symbology", "qr"}, {"data", "Tarvel"}});
    const Result result(tarvel_draw(r.get(), "png"));
    // Freed before anything is read, so a result that pointed into its request would be reading
    // released memory below.
    r.reset();
    ASSERT_TRUE(tarvel_result_ok(result.get()));
    size_t size = 0;
    EXPECT_NE(tarvel_result_bytes(result.get(), &size), nullptr);
    EXPECT_GT(size, 0u);
    // The size pointer may be null. Equal pointers from both calls show that the result keeps one
    // buffer and does not make a new copy for each call.
    EXPECT_EQ(tarvel_result_bytes(result.get(), nullptr), tarvel_result_bytes(result.get(), &size));
    EXPECT_STREQ(tarvel_result_completed(result.get()), "Tarvel");
}

// One request drawn by many threads at once, in several formats: every
// file is the one a single thread draws.
TEST(Threads, DrawTheSameBytesAsOne) {
    const Request qr =
        request({{"symbology", "qr"}, {"data", "https://id.gs1.org/01/04006381333931"}, {"factor", "3"}});
    const Request ean = request({{"symbology", "ean13"}, {"data", "400638133368"}, {"text-size", "0"}});
    // Text is laid out and rasterised by each thread with faces of its own.
    const Request text = request({{"symbology", "code128"}, {"data", "Tarvel 128"}});
    const Request textOnPaper =
        request({{"symbology", "ean13"}, {"data", "400638133368"}, {"module-width", "0.33"}, {"dpi", "300"}});
    // The jobs hold bare pointers, so the requests above must outlive every thread; the joins
    // below see to that.
    const std::vector<std::pair<const tarvel_request*, const char*>> jobs =
        {{qr.get(), "png"},      {qr.get(), "svg"},         {ean.get(), "bmp"},  {ean.get(), "jpeg"},
         {ean.get(), "pdf"},     {text.get(), "png"},       {text.get(), "svg"}, {text.get(), "pdf"},
         {text.get(), "bmp180"}, {textOnPaper.get(), "png"}};
    std::vector<std::string> expected;
    // The expected files are drawn one after another on this thread before any other starts. The
    // ASSERT belongs here as well: leaving the test while threads are still joinable would end the
    // whole program.
    for (const auto& [req, format] : jobs) {
        const Result result(tarvel_draw(req, format));
        ASSERT_TRUE(tarvel_result_ok(result.get())) << format << ": " << refusalOf(result.get());
        expected.push_back(bytesOf(result.get()));
    }
    constexpr int kThreads = 8, kRounds = 20;
    // Each thread counts in its own element, so no lock is needed, and the gtest checks stay on
    // the main thread.
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    // t is captured by value because the loop goes on changing it; everything else is shared by
    // reference and lives until after the joins.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                // Threads start at different jobs and move on by one each round: thread 7 in round
                // 5 draws job 12 % 10 = 2. With 10 jobs and 20 rounds each thread draws every job
                // twice, and threads often share a request at the same moment.
                const std::size_t job = static_cast<std::size_t>(t + round) % jobs.size();
                const Result result(tarvel_draw(jobs[job].first, jobs[job].second));
                // A refused drawing gives an empty string, which counts as a mismatch against any
                // file that has bytes.
                if (bytesOf(result.get()) != expected[job]) ++mismatches[static_cast<std::size_t>(t)];
            }
        });
    // Joining comes before the counts are read; it also makes each thread's writes visible here.
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0) << "thread " << t;
}

// Every library libtarvel needs at run time, as the dynamic section names
// them; none is Qt's.
TEST(Library, LinksNoQt) {
    // The dynamic section names the libraries linked directly, not those that they in turn load.
    const std::string dynamic = testsupport::dynamicSection(TARVEL_LIBRARY_PATH);
    // These two checks guard the last one: an empty or differently worded listing would contain no
    // "libQt" either and would pass unnoticed.
    ASSERT_NE(dynamic.find("(NEEDED)"), std::string::npos) << dynamic;
    ASSERT_NE(dynamic.find("Shared library: [libc.so.6]"), std::string::npos) << dynamic;
    // The bare prefix matches any Qt library whatever its major version, such as libQt5Core or
    // libQt6Gui.
    EXPECT_EQ(dynamic.find("libQt"), std::string::npos) << dynamic;
}

}  // namespace
