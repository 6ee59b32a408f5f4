#pragma once
// A linked GLSL program. Compile and link errors come back as text; nothing here throws.

#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace engine::frontend {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; false with the compiler's message in `error`.
  bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string* error);

  GLuint Id() const { return program_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void Use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace engine::frontend
