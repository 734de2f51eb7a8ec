/*
 * Numbers objects from 1 and creates the life token Ref watches expire.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace sw {
namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), token_(std::make_shared<const bool>(true)) {}

Object::~Object() = default;

}  // namespace sw
