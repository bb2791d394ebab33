/*
 * Searches the page list for an exact, case-sensitive name; unknown names give nullopt.
 */
#include "protocol/pages.h"

namespace zk {

std::optional<Page> pageByName(std::string_view name) {
    for (const auto& info : kPages)
        if (info.name == name) return info.page;
    return std::nullopt;
}

}  // namespace zk
