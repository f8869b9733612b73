#pragma once
// The OpenCL types and entry-point signatures, taken from the system's
// OpenCL headers. Nothing here links against an OpenCL library: the entry
// points are reached only through OpenClApi (opencl_loader.h).

#ifndef CL_TARGET_OPENCL_VERSION
#define CL_TARGET_OPENCL_VERSION 120
#endif
#ifndef CL_USE_DEPRECATED_OPENCL_1_2_APIS
#define CL_USE_DEPRECATED_OPENCL_1_2_APIS
#endif
#include <CL/cl.h>
