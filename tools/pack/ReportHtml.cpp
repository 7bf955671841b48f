// The report as one self-contained HTML page: no network, charts drawn as inline SVG, a small
// inline script for the language filter.
#include "tools/pack/Report.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace wp::pack {
namespace {

namespace fs = std::filesystem;

// The cards come from the front of the ranked question list, so raising this number adds
// lower-ranked questions and two more charts for each.
constexpr std::size_t kCards = 60;  // questions drawn with charts; the tables list them all

// Makes text fit for element content and for attributes in either kind of quote. Each source
// character is looked at once, so the ampersand that starts an entity is not escaped again;
// running a string through twice would show the entity itself to the reader. UTF-8 letters pass
// unchanged, because their bytes never equal one of these five characters.
std::string Esc(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// Chips and rejected-word bars both take their colour from here, which is what lets the legend
// explain the charts. Unrelated leaves the switch and gets the grey at the end. There is no
// default label, so a compiler that checks enum switches can point here when a class is added.
const char* ClassColour(WordClass c) {
  switch (c) {
    case WordClass::Accent: return "#FFB400";
    case WordClass::Plural: return "#3049D1";
    case WordClass::HeadWord: return "#8E44AD";
    case WordClass::Slip: return "#2ECC71";
    case WordClass::OnBoard: return "#1B1F4B";
    case WordClass::Unrelated: break;
  }
  return "#9FA8DA";
}

// Puts a comma wherever the number of digits still to come is a multiple of three: 1234567 has six
// left at index 1 and three at index 4, giving 1,234,567. The test on i stops a leading comma for
// lengths such as 3 or 6. The sign is added last so that it does not count as a digit.
std::string Grouped(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

// The content's language names ("Spain") as a reader says them.
std::string Shown(const std::string& language) {
  // For visible text only. The data-lang attributes and filter button values keep the content's
  // own name, and the script compares those two. Other names are returned as they are.
  if (language == "Spain") return "Spanish";
  if (language == "Portugal") return "Portuguese";
  return language;
}

// Returns finished markup, so callers must not pass it through Esc.
std::string Chip(WordClass c) {
  return fmt::format("<span class=\"chip\" style=\"background:{}\">{}</span>", ClassColour(c), WordClassName(c));
}

// Horizontal bars: label, bar, value text. `value` in 0..max.
struct Bar {
  // Plain text: BarChart escapes both label and text, so callers must not escape them first.
  std::string label;
  double value = 0;
  // Kept apart from value so the caller picks the form, such as a percentage for find rates and a
  // grouped count for rejected words.
  std::string text;
  std::string colour;
};

// Stacks one 26-unit row per bar under a 28-unit title band, so three bars give a height of 106.
// An empty list still reserves one row, which holds the word "none".
std::string BarChart(const std::string& title, const std::vector<Bar>& bars, double max) {
  // Column widths: labels end 8 units before x = 170, bars fill 170 to 370, and the value text
  // starts at 376 in a chart 426 wide.
  constexpr int kLabel = 170, kWidth = 200, kRow = 26, kValue = 56;
  const int height = 28 + kRow * static_cast<int>(std::max<std::size_t>(bars.size(), 1));
  std::string svg = fmt::format(
      "<svg class=\"chart\" viewBox=\"0 0 {} {}\" width=\"{}\" height=\"{}\" role=\"img\" aria-label=\"{}\">"
      "<text x=\"0\" y=\"16\" class=\"ct\">{}</text>",
      kLabel + kWidth + kValue, height, kLabel + kWidth + kValue, height, Esc(title), Esc(title));
  if (bars.empty()) svg += fmt::format("<text x=\"0\" y=\"44\" class=\"cl\">none</text>");
  int y = 28;
  for (const Bar& b : bars) {
    // A max of 0, as when no word was rejected, gives width 0 instead of a division by zero. The
    // clamp keeps a bar inside its track. A value of 30 against a max of 40 gives 0.75 * 200 =
    // 150.
    const double w = max > 0 ? std::clamp(b.value / max, 0.0, 1.0) * kWidth : 0;
    std::string label = b.label;
    if (label.size() > 26) label = label.substr(0, 24) + "…";
    // SVG paints in document order, so the pale full-width track must come before the coloured bar
    // or it would cover it.
    svg += fmt::format(
        "<text x=\"{}\" y=\"{}\" class=\"cl\" text-anchor=\"end\">{}</text>"
        "<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"18\" rx=\"4\" fill=\"#E8EAF6\"/>"
        "<rect x=\"{}\" y=\"{}\" width=\"{:.1f}\" height=\"18\" rx=\"4\" fill=\"{}\"/>"
        "<text x=\"{}\" y=\"{}\" class=\"cv\">{}</text>",
        kLabel - 8, y + 14, Esc(label), kLabel, y, kWidth, kLabel, y, w, b.colour, kLabel + kWidth + 6, y + 14,
        Esc(b.text));
    y += kRow;
  }
  return svg + "</svg>";
}

// Find rates are drawn against a fixed 1.0, so those bars compare across cards. Rejected words are
// drawn against the largest count shown on the same card, so their lengths compare only within it.
std::string Card(const QuestionReport& q, const ReportOptions& options) {
  std::vector<Bar> found;
  for (const AnswerRow& a : q.answers)
    found.push_back({a.display, a.findRate, fmt::format("{:.0f}%", a.findRate * 100), "#283593"});
  std::vector<Bar> rejected;
  double maxCount = 0;
  for (std::size_t i = 0; i < q.rejected.size() && i < options.topWords; ++i) {
    const RejectedWord& w = q.rejected[i];
    maxCount = std::max(maxCount, static_cast<double>(w.count));
    rejected.push_back({w.word, static_cast<double>(w.count), Grouped(w.count), ClassColour(w.cls)});
  }
  std::string suspects;
  // Walks the whole rejected list, not just the first topWords, so a likely missing spelling can
  // be listed here even when the chart has no bar for it.
  for (const RejectedWord& w : q.rejected) {
    if (!LooksMissing(w.cls)) continue;
    // The limit is in bytes of markup and is tested before an entry is added. The list may
    // therefore run past 600 by one entry, but it always ends on a complete item.
    if (suspects.size() > 600) break;
    suspects += fmt::format("<li><b>{}</b> ×{} {} near “{}”</li>", Esc(w.word), Grouped(w.count), Chip(w.cls),
                            Esc(w.nearSpelling));
  }
  return fmt::format(
      "<section class=\"card\" data-lang=\"{}\"><h3><span class=\"lang\">{}</span> Level {} · Q{} — {}</h3>"
      "<p class=\"meta\">{} plays · {:.2f} strikes a play · missing-like {:.0f}</p>"
      "<div class=\"charts\">{}{}</div>{}</section>\n",
      Esc(q.language), Esc(Shown(q.language)), q.level, q.questionId, Esc(q.desc), Grouped(q.plays), q.strikesPerPlay,
      q.missingScore, BarChart("Answers found (share of plays)", found, 1.0),
      BarChart("Rejected words", rejected, maxCount),
      suspects.empty() ? "" : "<ul class=\"suspects\">" + suspects + "</ul>");
}

// Appended to the page as it is, never used as a format string, so its braces need no doubling.
// The class names must match those written by Chip, BarChart, Card and WriteHtml.
constexpr const char* kStyle = R"(
body{margin:0;font-family:"DejaVu Sans",Verdana,sans-serif;background:#F3F4FB;color:#1F2340}
header{background:linear-gradient(#1B1F4B,#2D1B69);color:#fff;padding:24px 32px}
h1{margin:0 0 6px;font-size:30px}header p{margin:0;color:#B0B8E8}
.stats{display:flex;gap:16px;margin-top:16px;flex-wrap:wrap}
.stat{background:rgba(255,255,255,.1);border-radius:12px;padding:10px 16px}
.stat b{display:block;font-size:24px;color:#FFD54F}
main{padding:20px 32px}
.filter button{border:0;border-radius:16px;padding:8px 16px;margin-right:8px;background:#C5CAE9;color:#1F2340;
font-size:15px;cursor:pointer}.filter button.on{background:#3049D1;color:#fff}
table{border-collapse:collapse;width:100%;background:#fff;border-radius:12px;overflow:hidden;margin:16px 0}
th,td{text-align:left;padding:7px 10px;border-bottom:1px solid #E8EAF6;font-size:14px}
th{background:#283593;color:#fff}td.n{text-align:right;font-variant-numeric:tabular-nums}
.chip{color:#fff;border-radius:10px;padding:1px 8px;font-size:12px;margin-left:4px}
.card{background:#fff;border-radius:16px;padding:14px 18px;margin:14px 0;box-shadow:0 6px 14px rgba(0,0,0,.08)}
.card h3{margin:0 0 4px;font-size:17px}.meta{margin:0 0 8px;color:#5C6390;font-size:13px}
.lang{background:#FFB400;border-radius:8px;padding:1px 8px;font-size:13px;margin-right:6px}
.charts{display:flex;gap:24px;flex-wrap:wrap}
.ct{font-size:13px;font-weight:bold;fill:#1F2340}.cl{font-size:12px;fill:#1F2340}.cv{font-size:12px;fill:#5C6390}
.suspects{margin:6px 0 0;font-size:13px}.legend span{margin-right:10px}
.note{color:#5C6390;font-size:13px}
)";

// Hides each element whose data-lang differs from the chosen button's value; "all" matches
// everything. The handlers are attached as the script runs, so it has to come after the buttons in
// the page.
constexpr const char* kScript = R"(
function show(lang){document.querySelectorAll('[data-lang]').forEach(function(e){
e.hidden=lang!=='all'&&e.getAttribute('data-lang')!==lang;});
document.querySelectorAll('.filter button').forEach(function(b){b.classList.toggle('on',b.value===lang);});}
document.querySelectorAll('.filter button').forEach(function(b){b.onclick=function(){show(b.value);};});
)";

}  // namespace

// Builds the page in one string from top to bottom and hands it to WriteWhole, whose result it
// returns.
bool WriteHtml(const Report& r, const ReportOptions& options, const fs::path& file) {
  std::set<std::string> languages;
  std::int64_t missingWords = 0;
  for (const QuestionReport& q : r.questions) {
    languages.insert(q.language);
    // Adds up rejections, not distinct words: two suspect words refused 5 and 3 times add 8.
    // Questions beyond the table and the cards count too.
    for (const RejectedWord& w : q.rejected) missingWords += LooksMissing(w.cls) ? w.count : 0;
  }
  // The policy allows inline style and script and blocks every other load, so a linked font, image
  // or script would not work without changing it.
  std::string html =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
      "'unsafe-inline'; script-src 'unsafe-inline'\">"
      "<title>Word Poll: rejected words</title><style>";
  html += kStyle;
  html +=
      "</style></head><body><header><h1>Rejected words</h1><p>What players typed that the boards did not "
      "accept, and which of it looks like a missing spelling.</p><div class=\"stats\">";
  auto stat = [&](const std::string& label, std::int64_t n) {
    html += fmt::format("<div class=\"stat\"><b>{}</b>{}</div>", Grouped(n), Esc(label));
  };
  stat("files", r.files);
  stat("events", r.events);
  stat("questions played", static_cast<std::int64_t>(r.questions.size()));
  stat("missing-like rejections", missingWords);
  stat("bad lines skipped", r.badLines);
  html += "</div></header><main>";
  for (const std::string& p : r.problems) html += "<p class=\"note\">" + Esc(p) + "</p>";
  if (r.unknownQuestions)
    html += fmt::format("<p class=\"note\">{} events name questions the content does not have (older content?).</p>",
                        Grouped(r.unknownQuestions));

  html += "<div class=\"filter\"><button value=\"all\" class=\"on\">All languages</button>";
  for (const std::string& l : languages) html += fmt::format("<button value=\"{}\">{}</button>", Esc(l), Esc(Shown(l)));
  html += "</div><p class=\"legend note\">";
  // OnBoard has a colour but is left out of the legend.
  for (WordClass c : {WordClass::Accent, WordClass::Plural, WordClass::HeadWord, WordClass::Slip, WordClass::Unrelated})
    html += Chip(c);
  html +=
      " accent, plural, head word and slip usually mean a spelling is missing; unrelated words are plain "
      "wrong guesses.</p>";

  html +=
      "<h2>Questions most likely missing spellings</h2><table><tr><th>#</th><th>Language</th><th>Level</th>"
      "<th>Question</th><th>Plays</th><th>Strikes a play</th><th>Missing-like</th><th>Top suspect</th></tr>";
  int rank = 0;
  for (const QuestionReport& q : r.questions) {
    std::string top;
    // The list is ordered by frequency, so the first word that looks missing is also the most
    // frequent one.
    for (const RejectedWord& w : q.rejected)
      if (LooksMissing(w.cls)) {
        top = fmt::format("{} ×{} {}", Esc(w.word), Grouped(w.count), Chip(w.cls));
        break;
      }
    // The rank is written into the row, so filtering by language leaves gaps instead of
    // renumbering. top already holds markup and is inserted unescaped.
    html += fmt::format(
        "<tr data-lang=\"{}\"><td class=\"n\">{}</td><td>{}</td><td class=\"n\">{}</td><td>{}</td>"
        "<td class=\"n\">{}</td><td class=\"n\">{:.2f}</td><td class=\"n\">{:.0f}</td><td>{}</td></tr>",
        Esc(q.language), ++rank, Esc(Shown(q.language)), q.level, Esc(q.desc), Grouped(q.plays), q.strikesPerPlay,
        q.missingScore, top);
    // Ends the table after 200 rows.
    if (rank >= 200) break;
  }
  html += "</table>";
  // Taking the smaller number keeps the heading true for short reports: with 12 questions it says
  // 12, not 60.
  html += fmt::format("<h2>The top {} questions</h2>", std::min(kCards, r.questions.size()));
  for (std::size_t i = 0; i < r.questions.size() && i < kCards; ++i) html += Card(r.questions[i], options);
  html += "<p class=\"note\">The same data is in report.json and the CSV files beside this page.</p></main><script>";
  html += kScript;
  html += "</script></body></html>\n";

  return WriteWhole(file, html);
}

}  // namespace wp::pack
