#pragma once
// Clips and controllers as the animators hold them: read once per version of
// their file and kept alive while any animator uses them, whatever happens to
// the engine's own asset cache (tests and tools clear it while scenes run).
#include <memory>
#include <string_view>

#include "platform/core/Core.h"

namespace anim {

class SharedAsset {
public:
    // The data asset at `path` of class T. Null, with "missing <what>" in `ctx`,
    // when there is no such file; content errors are logged naming file and
    // field. `fresh` is true when this call read the file.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path, std::string_view what,
                                   core::LoadContext& ctx, bool& fresh) {
        return std::static_pointer_cast<T>(LoadOf(path, core::ClassOf<T>(), what, ctx, fresh));
    }

private:
    static std::shared_ptr<void> LoadOf(std::string_view path, const core::ClassInfo& info,
                                        std::string_view what, core::LoadContext& ctx, bool& fresh);
};

}  // namespace anim
