/*
 * Turns one recipe into one WAV file per variant, stopping at the first failure and giving each
 * kind of failure its own exit status.
 */
#include "sfx/sfx_cli.hpp"

#include "sfx/sfx_recipe.hpp"
#include "sfx/sfx_render.hpp"
#include "sfx/sfx_wav.hpp"

namespace gr::sfx {

int run_cli(const std::vector<std::string>& args, std::ostream& err) {
    if (args.size() != 2) {
        err << "usage: gr_sfx RECIPE.json OUT.wav\n";
        return kExitUsage;
    }
    const std::string& recipe_file = args[0];
    const ParseResult parsed = load_recipe(recipe_file);
    if (!parsed.recipe) {
        const std::string& path = parsed.error.path;
        err << recipe_file << ": " << (path.empty() ? "(document)" : path) << ": "
            << parsed.error.reason << "\n";
        return kExitBadRecipe;
    }
    // A failed write ends the run at once; variants written before it stay on disk.
    for (int v = 0; v < parsed.recipe->variants; ++v) {
        const std::string out = variant_file(args[1], v);
        const std::string failure = write_wav(out, render(*parsed.recipe, v));
        // An empty string from write_wav means success.
        if (!failure.empty()) {
            err << out << ": " << failure << "\n";
            return kExitWriteFailed;
        }
    }
    return kExitOk;
}

}  // namespace gr::sfx
