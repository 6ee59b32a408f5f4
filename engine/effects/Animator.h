#pragma once
// The parameters of an object's animation state machine: named bools, floats, integers and
// triggers that gameplay sets (a pedestrian's "Walking") and the frontend reads to pick and blend
// its animation. There is no state machine in the core, so a trigger stays set until ResetTrigger
// (or until the frontend consumes it).
//
// A parameter comes into being when it is first set and keeps that type. Reading a name that was
// never set gives false / 0. Setting or reading a name as another type than it has is a
// programming error (asserted); without assertions the call is ignored and a read gives false / 0.

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  float speed = 1;  // playback speed of the animation; default 1

  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  // Whether the trigger was set, clearing it: what a transition does when it fires.
  bool ConsumeTrigger(std::string_view name);

  bool HasParameter(std::string_view name) const;

 private:
  enum class Type { Bool, Float, Integer, Trigger };
  struct Parameter {
    Type type;
    float number = 0;
    int integer = 0;
    bool flag = false;  // bool and trigger values
  };

  // The parameter of that name and type, made when absent; null for a name of another type.
  Parameter* Slot(std::string_view name, Type type);
  const Parameter* Find(std::string_view name, Type type) const;

  std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace engine
