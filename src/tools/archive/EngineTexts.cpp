/*
 * Copies the texts and builds a parallel array of pointers to each specification's characters,
 * refusing counts that a 32-bit argc cannot hold.
 */
#include "tools/archive/EngineTexts.h"

#include <limits>
#include <stdexcept>

namespace velm::tools {

EngineTexts::EngineTexts(std::string archiveName, std::string password,
                         const std::vector<std::string>& fileSpecs)
    : archiveName_(std::move(archiveName)), password_(std::move(password)), fileSpecs_(fileSpecs) {
    if (fileSpecs_.size() > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("Too many file specifications for one archive operation");
    // The pointers stay valid because fileSpecs_ is not changed after this loop.
    pointers_.reserve(fileSpecs_.size());
    for (const auto& spec : fileSpecs_)
        pointers_.push_back(spec.c_str());
}

} // namespace velm::tools
