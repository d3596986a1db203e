/*
 * Builds the whole report page as one string of HTML from the JSON figures. The section builders
 * arrange their part of the figures as rows of JSON values, Table renders those through Cell,
 * which escapes their text, and Section adds heading, note and canvas. ReportPage joins the
 * sections and appends the same figures as JSON, the charting library and the drawing script,
 * which finds its canvases by the ids given here. Keys are read with the const operator[], which
 * cannot add a missing one, so the figures must carry the keys used here, in the shape
 * StudioReport::Data writes.
 */
#include "tools/report/ReportPage.h"

#include <fmt/format.h>

#include <vector>

#include "tools/report/JsonText.h"

namespace report {

namespace {

using nlohmann::json;

// Replaces the characters that matter in element text and in double-quoted attributes; an
// apostrophe passes unchanged, so the result does not suit a single-quoted attribute. Escape a
// text once only: R&D becomes R&amp;D, and a second pass would make the reader see the entity
// instead of the ampersand.
std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            // The other bytes are copied as they are. The replaced characters are all ASCII, so a
            // multi-byte UTF-8 character is never split.
            default: out += c;
        }
    }
    return out;
}

// Inside a <script> element only "</" can end it early; JSON allows "<\/" for it.
std::string ForScript(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The backslash is written when the slash is reached, so it lands between the two
        // characters. In JSON a '<' can stand only inside a string, where an escaped slash means a
        // plain one, so JSON.parse gives back the original text.
        if (text[i] == '/' && i > 0 && text[i - 1] == '<') out += '\\';
        out += text[i];
    }
    return out;
}

// A source-map comment would make developer tools ask for a file the page does not carry.
std::string WithoutSourceMap(std::string_view library) {
    // Searching from the end leaves an earlier text of the same form alone. Everything from the
    // marker on is dropped, which suits a comment on the library's last line; without a marker the
    // library is kept whole.
    const auto at = library.rfind("//# sourceMappingURL=");
    return std::string(at == std::string_view::npos ? library : library.substr(0, at));
}

// The JSON type decides the form. Strings are unwrapped first, because their JSON text would carry
// quotes. Floats get six decimals, so 1.5 shows as 1.500000, while an integer falls through to its
// JSON text and 3 stays 3. An array or object would appear as escaped JSON.
std::string Cell(const json& value) {
    if (value.is_string()) return Escape(value.get<std::string>());
    if (value.is_number_float()) return fmt::format("{:.6f}", value.get<double>());
    if (value.is_null()) return "–";
    return Escape(JsonText(value));
}

// Headers and cells are escaped here, so callers pass plain text. The id goes in as it is and has
// to be unique on the page. Row lengths are not compared with the headers: each row must list its
// values in header order.
std::string Table(const std::string& id, const std::vector<std::string>& headers, const std::vector<std::vector<json>>& rows) {
    std::string html = fmt::format("<table id=\"{0}\"><thead><tr>", id);
    for (const std::string& header : headers) html += "<th>" + Escape(header) + "</th>";
    html += "</tr></thead><tbody>";
    for (const auto& row : rows) {
        html += "<tr>";
        // The class follows the JSON type: numbers are right-aligned by the td.n style, while a
        // spread or a revenue arrives as a string and stays left-aligned.
        for (const json& value : row) html += (value.is_number() ? "<td class=\"n\">" : "<td>") + Cell(value) + "</td>";
        html += "</tr>";
    }
    // Without rows there would be headings alone, so one cell across all the columns says that
    // nothing was found.
    if (rows.empty()) html += fmt::format("<tr><td colspan=\"{0}\">none in these logs</td></tr>", headers.size());
    return html + "</tbody></table>";
}

// Puts a Distribution summary into one line. For the values 2, 3, 3 and 7 the summary holds median
// 3, quartiles 2 and 3, and extremes 2 and 7, which gives "3 (middle half 2–3, all 2–7)".
std::string Spread(const json& summary) {
    // This test has to come first: an empty distribution is summarised as n = 0 alone, without the
    // keys read below.
    if (summary.value("n", 0) == 0) return "–";
    return fmt::format("{0} (middle half {1}–{2}, all {3}–{4})", summary["median"].get<long long>(),
                       summary["p25"].get<long long>(), summary["p75"].get<long long>(), summary["min"].get<long long>(),
                       summary["max"].get<long long>());
}

// Lists the sums side by side, since amounts in different currencies cannot be added: EUR 1.5 and
// USD 0.25 give "1.500000 EUR, 0.250000 USD". The result is plain text; Cell escapes it, so
// escaping here as well would do it twice.
std::string Money(const json& byCurrency) {
    std::string text;
    for (const auto& [currency, value] : byCurrency.items()) {
        if (!text.empty()) text += ", ";
        text += fmt::format("{0:.6f} {1}", value.get<double>(), currency.empty() ? "(no currency)" : currency);
    }
    return text.empty() ? "–" : text;
}

// Only the title is escaped. The note and the body go in as markup, so they must already be fit
// for the page. The canvas id is the section id plus "-chart", the same rule the script's bar
// function uses, so renaming a section means renaming its call in kCharts too.
std::string Section(const std::string& id, const std::string& title, const std::string& note, const std::string& body,
                    bool chart = true) {
    return fmt::format("<section id=\"{0}\"><h2>{1}</h2><p class=\"note\">{2}</p><div class=\"pair\">{3}{4}</div></section>\n",
                       id, Escape(title), note, chart ? fmt::format("<div class=\"chart\"><canvas id=\"{0}-chart\"></canvas></div>", id) : "",
                       body);
}

// Serves both regular and bonus levels. The key picks the array in the figures, while the id names
// the section, table and canvas; the two differ for bonus levels (bonusLevels and bonus-levels).
// Rows keep the order of the array, which is already sorted.
std::string FunnelSection(const json& data, const std::string& key, const std::string& id, const std::string& title) {
    std::vector<std::vector<json>> rows;
    for (const json& level : data[key]) {
        rows.push_back({level["level"], level["number"], level["startedPlayers"], level["solvedPlayers"], level["solves"],
                        Spread(level["attempts"]), level["sessionsEndedInPlay"], level["sessionsEndedAfterSolving"]});
    }
    const std::string table = Table(id + "-table",
                                    {"level", "number", "players started", "players solved", "solves",
                                     "attempts per solve: median (spread)", "sessions ended in play",
                                     "sessions ended after solving"},
                                    rows);
    return Section(id, title,
                   "Players who started and solved each level; attempts are strokes per solve; a session ends "
                   "where its last level event was.",
                   "<div>" + table + "</div>");
}

// The figures are single totals, so the table has exactly one row, and a log without offers shows
// zeros instead of the "none" line.
std::string OffersSection(const json& offers) {
    const std::string table = Table("offers-table", {"shown", "taken free", "unlocked by rewarded ad", "ad watched without reward",
                                                     "skipped", "left open at the session's end"},
                                    {{offers["shown"], offers["takenFree"], offers["unlockedByAd"], offers["adWithoutReward"],
                                      offers["skipped"], offers["leftOpen"]}});
    return Section("offers", "Bonus offers", "Each opening of the bonus offer and how it ended.", "<div>" + table + "</div>");
}

// One section with two charts: Section makes the canvas for the ads, and the one for the gaps
// between interstitials is written into the body by hand. Its id has to stay "gaps-chart" for the
// script's histogram call to find it.
std::string AdsSection(const json& data) {
    std::vector<std::vector<json>> rows;
    for (const json& ad : data["ads"]) {
        rows.push_back({ad["format"], ad["unit"], ad["requests"], ad["fills"], ad["loadFailures"], ad["displayFailures"],
                        ad["impressions"], ad["clicks"], ad["closes"], ad["watchedToEnd"], ad["rewards"], Money(ad["revenue"])});
    }
    // These sums are kept in a table of their own because they are grouped by event key and
    // currency, not by format and unit, so they cannot be matched to the ad rows above.
    std::vector<std::vector<json>> reported;
    for (const json& row : data["adRevenueReported"]) reported.push_back({row["key"], row["currency"], row["events"], row["value"]});
    const std::string tables =
        Table("ads-table",
              {"format", "unit", "requests", "fills", "load failures", "display failures", "impressions (paid)", "clicks",
               "closes", "watched to the end", "rewards", "revenue as the network reported it"},
              rows) +
        "<h3>Ad revenue as sent to analytics (converted into each key's currency)</h3>" +
        Table("ad-revenue-table", {"event key", "currency", "events", "total"}, reported) +
        "<h3>Regular and bonus levels solved between interstitials</h3>"
        "<div class=\"chart\"><canvas id=\"gaps-chart\"></canvas></div>" +
        Table("interstitial-gaps-table", {"", "interstitials", "levels: median (spread)"},
              {{"before a player's first", data["levelsBeforeFirstInterstitial"]["n"], Spread(data["levelsBeforeFirstInterstitial"])},
               {"between two", data["levelsBetweenInterstitials"]["n"], Spread(data["levelsBetweenInterstitials"])}});
    return Section("ads", "Ads by format and unit",
                   "From the ad network's own events; the log names the ad unit, which is the placement's unit.",
                   "<div>" + tables + "</div>");
}

// Joins the offer's single totals, one row per product, the failure reasons and the reported sums.
// The script uses the same products array and adds it up over all products for its bars, so its
// "started" bar is the sum of the "requested" column.
std::string PurchasesSection(const json& purchases) {
    std::vector<std::vector<json>> rows;
    for (const json& p : purchases["products"]) {
        rows.push_back({p["product"], p["requested"], p["bought"], p["cancelled"], p["failed"], p["refunded"], Money(p["revenue"])});
    }
    std::vector<std::vector<json>> reported;
    for (const json& row : purchases["reported"]) reported.push_back({row["key"], row["currency"], row["events"], row["value"]});
    std::vector<std::vector<json>> reasons;
    // The reasons are an object from reason to count, so each key and its value become a row; the
    // key is text from the logs and is escaped in Cell.
    for (const auto& [reason, count] : purchases["failureReasons"].items()) reasons.push_back({reason, count});
    const std::string tables =
        Table("offer-table", {"remove-ads offer opened", "purchase reported", "restores", "restores failed"},
              {{purchases["offersOpened"], purchases["successReported"], purchases["restored"], purchases["restoreFailed"]}}) +
        Table("purchases-table", {"product", "purchases started", "bought", "cancelled", "failed", "refunded", "revenue (store price)"},
              rows) +
        "<h3>Failed purchases by reason</h3>" + Table("failure-reasons-table", {"reason", "purchases"}, reasons) +
        "<h3>Purchase revenue as sent to analytics</h3>" +
        Table("purchase-revenue-table", {"event key", "currency", "events", "total"}, reported);
    return Section("purchases", "Purchases", "The remove-ads offer and the store's answers.", "<div>" + tables + "</div>");
}

// Values are picked by key, so the column order here is free to differ from the order in which the
// figures were written; only headers and values must stay in step.
std::string RateSection(const json& rate) {
    const std::string table = Table(
        "rate-table",
        {"shown", "yes", "later", "no (mail to the developer)", "review flows requested", "requests failed", "reviews started",
         "launches failed"},
        {{rate["shown"], rate["yes"], rate["later"], rate["no"], rate["reviewRequests"], rate["reviewRequestsFailed"],
          rate["reviewsStarted"], rate["reviewLaunchesFailed"]}});
    return Section("rate", "Rate prompt", "Answers to the rate prompt and the review flows they started.", "<div>" + table + "</div>");
}

// Shows one row per distinct configuration. Its parts have different shapes: remote and defaults
// are arrays of pairs, switches an object, services an array of names, and fetch a value or null.
// The lists are flattened into plain text first, so that Cell can escape them.
std::string ConfigurationSection(const json& data) {
    std::vector<std::vector<json>> rows;
    // Turns [["a", "1"], ["b", "2"]] into "a = 1; b = 2; ". Both halves of a pair must be strings,
    // or get throws.
    const auto pairs = [](const json& summary, const char* none) {
        std::string text;
        // Anything but an array, such as null, is read as an empty list, so it ends in the
        // fallback text just as an empty array does.
        for (const json& pair : summary.is_array() ? summary : json::array()) {
            text += pair[0].get<std::string>() + " = " + pair[1].get<std::string>() + "; ";
        }
        return text.empty() ? std::string(none) : text;
    };
    for (const json& c : data["configurations"]) {
        std::string switches;
        for (const auto& [key, value] : c["switches"].items()) switches += key + " = " + value.get<std::string>() + "; ";
        std::string services;
        for (const json& s : c["services"]) services += s.get<std::string>() + " ";
        // A null fetch is replaced here because Cell would show a bare dash. Any other value is
        // turned into JSON text first, so the cell is treated as a string whatever its type.
        rows.push_back({c["runs"], c["players"], pairs(c["remote"], "not applied in the run"),
                        pairs(c["defaults"], "not logged"), c["fetch"].is_null() ? json("no fetch") : json(JsonText(c["fetch"])), switches.empty() ? "not logged" : switches,
                        services});
    }
    const std::string table =
        Table("configurations-table",
              {"runs", "players", "remote values applied", "defaults registered", "remote fetch", "SDK switch keys",
               "services heard from"},
              rows);
    return Section("configurations", "Remote values and switches per run",
                   "Runs grouped by what they ran with. The build switches themselves are not in the event log: only the "
                   "SDK's own keys when its debug keys are on, and which services sent events.",
                   "<div>" + table + "</div>", false);
}

// Gives the totals above the sections. The totals must be numbers, as get throws on another type.
std::string Overview(const json& data) {
    std::vector<std::vector<json>> skipped;
    for (const json& s : data["skipped"]) skipped.push_back({s["folder"], s["outcome"], s["reason"]});
    // Unlike the other tables, the one of skipped folders is left out when it has no rows; the
    // paragraph already says 0 folders skipped.
    return fmt::format(
               "<p id=\"overview\">{0} players, {1} sessions ({2} without a level), {3} events read; {4} folders skipped; {5} "
               "events with unreadable parameters.</p>",
               data["players"].get<long long>(), data["sessions"].get<long long>(), data["sessionsWithoutLevel"].get<long long>(),
               data["events"].get<long long>(), data["skipped"].size(), data["unreadableParams"].get<long long>()) +
           (skipped.empty() ? "" : Table("skipped-table", {"skipped folder", "why", "detail"}, skipped));
}

// The style and the script are passed to fmt::format as arguments, not as format text, so their
// braces stay single. Both are raw strings that end at the first closing parenthesis followed by a
// double quote, so that pair must not occur inside them; the script keeps to single quotes.
constexpr const char* kStyle = R"(
body { font: 14px/1.4 sans-serif; margin: 24px; color: #222; background: #fafafa; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 32px; } h3 { font-size: 14px; margin: 16px 0 4px; }
.note { color: #666; margin: 0 0 8px; }
.pair { display: flex; gap: 24px; align-items: flex-start; flex-wrap: wrap; }
.chart { width: 520px; height: 280px; background: #fff; border: 1px solid #ddd; padding: 8px; }
table { border-collapse: collapse; background: #fff; margin-bottom: 8px; }
th, td { border: 1px solid #ddd; padding: 3px 8px; text-align: left; } td.n { text-align: right; }
th { background: #eee; font-weight: 600; }
)";

// Draws the charts from the embedded figures; the tables beside them carry the exact numbers.
constexpr const char* kCharts = R"(
const data = JSON.parse(document.getElementById('report-data').textContent);
Chart.defaults.animation = false;
Chart.defaults.maintainAspectRatio = false;
function bar(id, labels, sets, options) {
  const canvas = document.getElementById(id + '-chart');
  if (!canvas) return;
  new Chart(canvas, { type: 'bar', data: { labels, datasets: sets.map(([label, values]) => ({ label, data: values })) },
                      options: Object.assign({ scales: { y: { beginAtZero: true } } }, options || {}) });
}
// Players as bars; strokes per solve on an axis of their own, as a line.
function funnel(id, rows) {
  bar(id, rows.map(r => r.level), [['players started', rows.map(r => r.startedPlayers)],
                                   ['players solved', rows.map(r => r.solvedPlayers)],
                                   ['sessions ended in play', rows.map(r => r.sessionsEndedInPlay)]],
      { scales: { y: { beginAtZero: true, title: { display: true, text: 'players, sessions' } },
                  attempts: { position: 'right', beginAtZero: true, grid: { drawOnChartArea: false },
                              title: { display: true, text: 'strokes per solve' } } } });
  const chart = Chart.getChart(id + '-chart');
  if (!chart) return;
  chart.data.datasets.push({ type: 'line', label: 'median strokes per solve', yAxisID: 'attempts', borderColor: '#2b6cb0',
                             backgroundColor: '#2b6cb0', data: rows.map(r => r.attempts.median ?? null) },
                           { type: 'line', label: 'upper quartile', yAxisID: 'attempts', borderDash: [4, 4],
                             borderColor: '#9b2c2c', backgroundColor: '#9b2c2c', data: rows.map(r => r.attempts.p75 ?? null) });
  chart.update();
}
function histogram(id, summaries) {
  const values = [...new Set(summaries.flatMap(([, s]) => (s.histogram || []).map(([v]) => v)))].sort((a, b) => a - b);
  bar(id, values, summaries.map(([label, s]) => [label, values.map(v => ((s.histogram || []).find(([x]) => x === v) || [0, 0])[1])]),
      { scales: { x: { title: { display: true, text: 'levels solved' } }, y: { beginAtZero: true, title: { display: true, text: 'interstitials' } } } });
}
funnel('funnel', data.funnel);
funnel('bonus-levels', data.bonusLevels);
const o = data.bonusOffers;
bar('offers', ['shown', 'taken free', 'unlocked by ad', 'ad without reward', 'skipped', 'left open'],
    [['offers', [o.shown, o.takenFree, o.unlockedByAd, o.adWithoutReward, o.skipped, o.leftOpen]]]);
bar('ads', data.ads.map(a => a.format), [['requests', data.ads.map(a => a.requests)], ['fills', data.ads.map(a => a.fills)],
    ['failures', data.ads.map(a => a.loadFailures + a.displayFailures)], ['impressions', data.ads.map(a => a.impressions)],
    ['clicks', data.ads.map(a => a.clicks)], ['watched to the end', data.ads.map(a => a.watchedToEnd)]]);
histogram('gaps', [['before a player\'s first', data.levelsBeforeFirstInterstitial], ['between two', data.levelsBetweenInterstitials]]);
const p = data.purchases;
bar('purchases', ['offer opened', 'started', 'bought', 'cancelled', 'failed', 'restored'],
    [['purchases', [p.offersOpened, p.products.reduce((s, x) => s + x.requested, 0), p.products.reduce((s, x) => s + x.bought, 0),
                    p.products.reduce((s, x) => s + x.cancelled, 0), p.products.reduce((s, x) => s + x.failed, 0), p.restored]]]);
const r = data.ratePrompt;
bar('rate', ['shown', 'yes', 'later', 'no', 'reviews started'], [['rate prompt', [r.shown, r.yes, r.later, r.no, r.reviewsStarted]]]);
document.body.dataset.charts = 'drawn';
)";

}  // namespace

// The order of the calls is the order of the sections on the page. The figures are used twice, for
// the tables and as embedded JSON, so both show the same numbers.
std::string ReportPage(const json& data, std::string_view chartLibrary) {
    std::string body = Overview(data);
    body += FunnelSection(data, "funnel", "funnel", "Level funnel");
    body += FunnelSection(data, "bonusLevels", "bonus-levels", "Bonus levels");
    body += OffersSection(data["bonusOffers"]);
    body += AdsSection(data);
    body += PurchasesSection(data["purchases"]);
    body += RateSection(data["ratePrompt"]);
    body += ConfigurationSection(data);
    // The order of the three script elements matters: the drawing script parses the embedded
    // figures and uses the library's Chart, so both must precede it, and it must follow the body,
    // whose canvases it looks up. It names the data element by a literal of its own, so a change
    // of kDataElementId needs the same change in kCharts. The policy has to allow inline scripts
    // and styles, as the page has no others.
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src 'unsafe-inline'; "
        "style-src 'unsafe-inline'; img-src data:\">\n"
        "<title>Penstroke: the studio's report</title><style>{0}</style></head><body>\n"
        "<h1>Penstroke: what the players did</h1>\n{1}\n"
        "<script type=\"application/json\" id=\"{2}\">{3}</script>\n<script>{4}</script>\n<script>{5}</script>\n"
        "</body></html>\n",
        kStyle, body, kDataElementId, ForScript(JsonText(data)),
        WithoutSourceMap(chartLibrary), kCharts);
}

}  // namespace report
