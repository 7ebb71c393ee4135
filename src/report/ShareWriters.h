// What the writers of a shared report have in common, and the writers themselves, one file
// per format (ShareMarkdown.cpp, ShareBBCode.cpp, ShareHtml.cpp).
#pragma once

#include "report/ReportDocument.h"
#include "report/ReportShare.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace report::share {

inline constexpr std::string_view productTitle = "Quorrel report";

struct LogPart {
    std::string_view title;
    const std::string* text;
};

std::array<LogPart, 3> logsOf(const ReportDocument& document);

std::size_t lineCount(std::string_view log);

// The last `keep` lines of a log, and how many lines came before them.
std::pair<std::string_view, std::size_t> tailOf(std::string_view log, std::size_t keep);

std::string cutNote(std::size_t total, std::size_t cut);

std::string upper(std::string_view word);

std::string markdown(const ReportDocument& document, const ShareHeading& heading,
                     std::size_t logLines);
std::string bbcode(const ReportDocument& document, const ShareHeading& heading,
                   std::size_t logLines);
std::string htmlPage(const ReportDocument& document, const ShareHeading& heading);

// Another page's text (an audit, a repair) under the heading, whole and as it stands.
std::string markdownPlain(std::string_view text, const ShareHeading& heading);
std::string bbcodePlain(std::string_view text, const ShareHeading& heading);
std::string htmlPlain(std::string_view text, const ShareHeading& heading);

} // namespace report::share
