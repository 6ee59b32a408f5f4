/*
 * Compiles a vertex and a fragment shader, links them and keeps the result as the object's one GL
 * program. Build hands each source to Compile, and the first step that fails ends it with that
 * step's log in the caller's string. Build needs a current GL context, as does deleting the
 * program.
 */
#include "engine/frontend/render/ShaderProgram.h"

#include <algorithm>
#include <vector>

namespace engine::frontend {
namespace {

// The explicit length lets a string_view without a closing null be compiled. Returns 0 on failure,
// which is not a valid shader name.
GLuint Compile(GLenum type, std::string_view source, std::string* error) {
  const GLuint shader = glCreateShader(type);
  const GLchar* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  std::vector<GLchar> log(static_cast<size_t>(std::max(logLength, 1)));
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(std::string_view vertexSource, std::string_view fragmentSource, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only flags an attached shader for deletion, so both last until the program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::vector<GLchar> log(static_cast<size_t>(std::max(logLength, 1)));
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return false;
  }
  // Replaced only after a good link, so a failed rebuild leaves the former program usable.
  if (program_) glDeleteProgram(program_);
  program_ = program;
  return true;
}

}  // namespace engine::frontend
