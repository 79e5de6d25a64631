#pragma once
#include <string>
#include <vector>

namespace gr {

// A text with its marks "{0}", "{1}"... replaced by the arguments of those numbers, as the
// language files write the parts of a sentence that a program fills in ("{0} of {1} live").
inline std::string fill_in(std::string text, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (size_t at = 0; (at = text.find(mark, at)) != std::string::npos; at += args[i].size())
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

}  // namespace gr
