#pragma once
// The reading back of export/self_check.h for callers that hold Qt's
// pictures and strings.

#include <optional>
#include <vector>

#include <QImage>
#include <QString>

#include "export/self_check.h"

namespace tarvel {

// ScanResult with its verdict as a QString.
struct ScanCheck : ScanResult {
    QString verdict() const { return QString::fromStdString(verdictUtf8()); }
};

// The picture, in any format, read as the decoder sees it in grey.
ReadBack readBack(const QImage& picture, Symbology symbology, bool withAddOn = false);

ScanCheck checkScan(const QImage& picture, const DrawRequest& request, const DrawOutcome& outcome,
                    std::optional<int> moduleMicrometres = std::nullopt);

QString joinedShortfalls(const std::vector<Shortfall>& shortfalls);

}  // namespace tarvel
