/*
 * Stores named, typed parameters in one map. Setters go through Slot, which creates a missing
 * entry, while getters go through Find, which never does, so reading leaves the set of parameters
 * unchanged. Both refuse a name held under another type by returning null, which callers turn into
 * a no-op or a zero value.
 */
#include "engine/effects/Animator.h"

#include <cassert>

namespace engine {

Animator::Parameter* Animator::Slot(std::string_view name, Type type) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) {
    // The key string is built only for a new name; lookups compare the string_view directly.
    it = parameters_.emplace(std::string(name), Parameter{type}).first;
  }
  assert(it->second.type == type && "an animator parameter keeps the type it was first set with");
  return it->second.type == type ? &it->second : nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name, Type type) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return nullptr;
  assert(it->second.type == type && "an animator parameter keeps the type it was first set with");
  return it->second.type == type ? &it->second : nullptr;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Parameter* p = Slot(name, Type::Bool)) p->flag = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = Find(name, Type::Bool);
  return p && p->flag;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Parameter* p = Slot(name, Type::Float)) p->number = value;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = Find(name, Type::Float);
  return p ? p->number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Parameter* p = Slot(name, Type::Integer)) p->integer = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = Find(name, Type::Integer);
  return p ? p->integer : 0;
}

void Animator::SetTrigger(std::string_view name) {
  if (Parameter* p = Slot(name, Type::Trigger)) p->flag = true;
}

// Resetting a trigger that was never set still creates it, so HasParameter is true afterwards.
void Animator::ResetTrigger(std::string_view name) {
  if (Parameter* p = Slot(name, Type::Trigger)) p->flag = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const Parameter* p = Find(name, Type::Trigger);
  return p && p->flag;
}

bool Animator::ConsumeTrigger(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  // GetTrigger also checks the type, so a bool of the same name is never cleared here. A second
  // call in a row returns false.
  const bool wasSet = GetTrigger(name);
  if (wasSet) it->second.flag = false;
  return wasSet;
}

bool Animator::HasParameter(std::string_view name) const { return parameters_.contains(name); }

}  // namespace engine
