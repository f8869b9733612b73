#pragma once
// CKorWideband: S-matrix columns over a band of frequencies from one run
// whose ports were driven by a wideband signal (a signal file marked by
// "#KOR_GROTS_Wideband 1"). It reads the incident and reflected samples of
// every port inside a time window, decides whether the response dies away
// inside the record (transient mode: Fourier integrals over the record) or
// persists (steady mode: a least-squares fit of all tones over a whole number
// of periods), finds the tones (the file's signal-frequency list, or peaks of
// a 2048-bin spectrum scan), forms S = b / a for every port, corrects the
// excited port's reflection for the port's grid dispersion and stores one
// column per tone with StoreSMatrixColumn.
//
// Errors are texts kept here ("No error" while clear); every step returns at
// once while the flag is set, except inside the tone loop, where the error of
// one tone is counted, gives that tone a column of zeros and is cleared.
// Warnings (badly placed window, a second excited port, an uncorrectable
// port) collect in the warning text and never stop the calculation.

#include <complex>
#include <string>
#include <vector>

namespace kor {

// The signal-frequency list, the tone list and the port records each hold at
// most this many entries.
inline constexpr int kWidebandMaxFrequencies = 99;
inline constexpr int kWidebandMaxPorts = 99;
// Bins of the spectrum scan.
inline constexpr int kWidebandScanBins = 2048;

// 1 when the header of the signal file holds a "#KOR_GROTS_Wideband " line
// with a value other than 0; 0 otherwise, also when the file cannot be read.
int IsWidebandSignalFile(const std::string& signalFile);

// One "#KOR_GROTS_Port " line of the signal file.
struct WidebandPortRecord {
  int blockNumber = 0;
  double delta = 0;               // grid step DELTA (m)
  double aperture = 0;            // port width W (m)
  double referenceFrequency = 0;  // the step's FREQ (Hz)
  bool magnetic = false;          // MAGNETIC port (sixth value 1); conducting-ended otherwise
};

// A series of samples, one per time point: value of point i at
// values[i * stride] (the samples of one port in the interleaved arrays).
struct WidebandSeries {
  const double* values = nullptr;
  size_t stride = 1;
  double operator[](size_t i) const { return values[i * stride]; }
};

class CKorWideband {
 public:
  CKorWideband();
  virtual ~CKorWideband();
  CKorWideband(const CKorWideband&) = delete;
  CKorWideband& operator=(const CKorWideband&) = delete;

  // Reset, then the columns of the samples with Tmin <= t <= Tmax (s) of
  // signalFile (every sample when Tmin >= Tmax) into sMatrixFile.
  void Compute(const std::string& signalFile, const std::string& sMatrixFile, double Tmin,
               double Tmax);

  int HasError() const { return errorFlag; }
  const std::string& GetErrorText() const { return errorText; }
  const std::string& GetWarningText() const { return warningText; }
  void SetError(const std::string& text);

  // Empty names, warning and lists, "No error", every flag, count, the window
  // and the analysis start 0, the sample arrays freed.
  void Reset();

  // The steps of Compute, in this order; public for tests of each step.
  // Names and window as Compute stores them.
  void SetInput(const std::string& signalFile, const std::string& sMatrixFile, double Tmin,
                double Tmax);
  void ReadHeader();
  void ReadSignals();
  void CheckWindow();
  void DetectPersistentResponse();
  void FindFrequencies();
  void ComputeSMatrix();

  // Fourier integral sum_i s[i] e^(-i 2 pi f t[i]) (t[i] - t[i-1]) over all
  // samples (0 for fewer than 2).
  std::complex<double> FourierAt(WidebandSeries s, double frequencyHz) const;
  // The same over the samples with start <= t[i] <= end, times 2 / T with T
  // the sum of their steps: the amplitude A e^(i phi) of A cos(2 pi f t + phi).
  std::complex<double> FourierWindow(WidebandSeries s, double frequencyHz, double start,
                                     double end) const;
  // Least-squares amplitudes of every tone, A_j e^(i phi_j) of
  // sum_j A_j cos(2 pi f_j t + phi_j), over the samples with start <= t <= end.
  // 1 on success; 0 when the system is singular or memory runs out.
  int FitTones(WidebandSeries s, double start, double end,
               std::vector<std::complex<double>>& amplitudes) const;
  // FitTones of several series at once: one normal matrix, one elimination.
  // amplitudes[m] receives the tones of series[m]; bit for bit the same
  // values as FitTones of each series alone.
  int FitTonesOfSeries(const std::vector<WidebandSeries>& series, double start, double end,
                       std::vector<std::vector<std::complex<double>>>& amplitudes) const;

  // The reflection correction of port `port` (0-based record) at frequencyHz
  // for the port's grid dispersion; 0 means no correction.
  double PortCorrectionFactor(double frequencyHz, int port);
  // Corrects the column S (one value per port) of excited port p at frequencyHz.
  void ApplyPortCorrection(std::vector<std::complex<double>>& S, int p, double frequencyHz);

  // What was read and decided, for callers and tests.
  int IsWideband() const { return widebandFlag; }
  int IsSteady() const { return steadyFlag; }
  int GetSampleCount() const { return sampleCount; }
  int GetPortCount() const { return portCount; }
  double GetAnalysisStart() const { return analysisStart; }
  const std::vector<double>& GetTimes() const { return times; }
  WidebandSeries IncidentSeries(int port) const;
  WidebandSeries ReflectedSeries(int port) const;
  const std::vector<double>& GetSignalFrequencies() const { return signalFrequencies; }
  const std::vector<double>& GetTones() const { return tones; }
  const std::vector<WidebandPortRecord>& GetPortRecords() const { return portRecords; }

 private:
  void ReadHeaderLine(const std::string& line);
  int FindExcitedPort() const;
  void ScanSpectrum(WidebandSeries incident, double binWidth, bool windowed,
                    std::vector<double>& amplitude) const;
  void PickPeaks(const std::vector<double>& amplitude, double binWidth);
  void PickBand(const std::vector<double>& amplitude, double binWidth);
  void WarnSecondExcitedPort(int excited);
  void AddWarning(const std::string& text);
  void StoreColumns(int excited);

  std::string signalFileName;
  std::string sMatrixFileName;
  std::string errorText;
  int errorFlag;
  std::string warningText;
  int widebandFlag;
  int steadyFlag;
  int sampleCount;
  int portCount;
  std::vector<double> times;      // s, one per sample
  std::vector<double> incident;   // port j of point i at j + portCount * i
  std::vector<double> reflected;  // likewise
  double Tmin;
  double Tmax;
  double analysisStart;                   // s: where the steady-mode estimates begin
  std::vector<double> signalFrequencies;  // Hz, the file's list (positive values only)
  std::vector<double> tones;              // Hz, the frequencies evaluated
  std::vector<WidebandPortRecord> portRecords;
  std::vector<bool> referenceWarned;  // per port record: its uncorrectable reference was reported
};

}  // namespace kor
