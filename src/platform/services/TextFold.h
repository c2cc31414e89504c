#pragma once
// TextFold: text made comparable the way people search and sort it, through ICU.
// FoldForSearch turns text into a form in which case and accents no longer count
// ("Größe" and "GROSSE" both become "grosse", "Ёлка" and "елка" meet), so a search is a
// plain substring test of folded texts. A Collator orders texts as a language does
// (German "Ä" beside "A", not after "Z"). The app sees only UTF-8 strings; no ICU type
// leaves this pair of files. Both are safe on any thread; a Collator is not shared
// between threads while it works.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Full case folding, canonical decomposition, and every non-spacing mark removed. Bytes
// that are not UTF-8 become U+FFFD, so the result is always valid UTF-8; empty in, empty out.
std::string FoldForSearch(std::string_view utf8);

class Collator {
 public:
  // The collation of `language` ("de", "pt-BR"); a language ICU does not know gets its
  // root collation, which still orders accented letters beside their base letters.
  explicit Collator(std::string_view language);
  ~Collator();
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  // A key whose byte order (std::string's operator<) is the language's order of the texts:
  // made once per text, it sorts thousands of names without calling ICU again.
  std::string SortKey(std::string_view utf8) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
