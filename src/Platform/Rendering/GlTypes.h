#pragma once
// The GL handle and enumeration types that the renderer's declarations name, without the GL header: the
// same typedefs as <GLES3/gl3.h>, so the files that call GL see one type (a different one would not compile).
typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
