#pragma once
// The check the solver application makes when the user switches "Compute
// on GPU" on: is there a card with double precision for the card number of
// KOR_GPU? Loads the OpenCL library into a table of its own and closes it
// again before returning. Runs on the user-interface thread.

#include <functional>
#include <string>

#include "platform/opencl_loader.h"

namespace kor::core {

// 1: a card will be used; 0: the calculation stays on the processor. message
// is always set: the application shows it (with a warning icon when 0).
// card is the card number KOR_GPU asks for, deviceType the types listed;
// loader fills a zeroed table (default: libOpenCL.so.1).
int CheckGpuForCalculation(int card, cl_device_type deviceType, std::string& message);
int CheckGpuForCalculation(int card, cl_device_type deviceType, std::string& message,
                           const std::function<bool(platform::OpenClApi&)>& loader);

}  // namespace kor::core
