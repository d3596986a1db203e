#pragma once
// The report as one HTML page that needs nothing else: its figures as tables, the same figures as
// JSON in the page for its charts (and for anyone reading the page by program), and the charting
// library's own minified file inlined. The page's policy forbids every request, so it works offline.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace report {

// The element id of the embedded figures: <script type="application/json" id="...">.
inline constexpr std::string_view kDataElementId = "report-data";

std::string ReportPage(const nlohmann::json& data, std::string_view chartLibrary);

}  // namespace report
