// The smallest whole host of the lumbrix automation server: it loads the server library,
// creates the automation object through the library's class object, gives it a job (four
// kinds of panels on one board with trims and a hole), runs the guillotine optimisation and
// prints the result from inside OnFinish, the only time the result can be read.
//
// It uses nothing but the public headers and the platform library (LUMBRIX is the source
// folder, BUILD the build folder):
//   g++ -std=c++20 -I LUMBRIX/include -o minimal_host minimal_host.cpp
//       -L BUILD/platform -llumbrix_platform -Wl,-rpath,BUILD/platform
//   ./minimal_host BUILD/server/liblumbrix_server.so
#include <cstdio>
#include <string>

#include "lumbrix/velmora.h"

namespace {

// The board: 2000 x 1000 with 10 on every edge trimmed off and a hole of 100 x 100.
constexpr LONG kBoardLength = 2000, kBoardWidth = 1000, kTrim = 10;
constexpr LONG kHoleTopX = 1400, kHoleTopY = 700, kHoleBottomX = 1500, kHoleBottomY = 800;

struct Panel {
    LONG Length, Width, CanRotate, ExternalID;
};
constexpr Panel kPanels[] = {
    {600, 400, 1, 101}, {600, 400, 1, 102}, {500, 300, 0, 201}, {300, 200, 1, 301},
    {300, 200, 1, 302}, {300, 200, 1, 303}, {450, 450, 1, 401},
};
constexpr LONG kPanelCount = sizeof kPanels / sizeof kPanels[0];

// Every sheet of the published result, with the pieces placed on it.
void PrintResult(IVelmora* velmora) {
    LONG sheets = 0, used = 0;
    velmora->get_TotalNumberOfUtilizedRepositoryPieces(&sheets);
    velmora->get_TotalNumberOfUtilizedDemandPieces(&used);
    for (LONG sheet = 0; sheet < sheets; ++sheet) {
        LONG pieces = 0, stock = -1, stockId = 0;
        double covered = 0.0;
        velmora->NumberOfUtilizedDemandPieces(sheet, &pieces, &stock, &stockId);
        velmora->SurfaceCovered(sheet, &covered, &stock, &stockId);
        std::printf("sheet %d: stock piece %d (id %d), %d pieces, %.2f%% covered\n", sheet, stock,
                    stockId, pieces, covered);
        for (LONG p = 0; p < pieces; ++p) {
            LONG topX = 0, topY = 0, bottomX = 0, bottomY = 0, turned = 0, demand = -1,
                 demandId = 0;
            velmora->GetUtilizedDemandPiece(sheet, p, &topX, &topY, &bottomX, &bottomY, &turned,
                                            &stock, &demand, &stockId, &demandId);
            std::printf("  demand piece %d (id %d): %d %d %d %d%s\n", demand, demandId, topX, topY,
                        bottomX, bottomY, turned != 0 ? " turned" : "");
        }
    }
    std::printf("%d of %d pieces placed\n", used, kPanelCount);
}

// The event sink: an IDispatch that also answers for IVelmoraEvents. It lives on main's
// stack, so its reference count is not kept.
class FinishPrinter : public IDispatch {
  public:
    explicit FinishPrinter(IVelmora* velmora) : velmora_(velmora) {}
    bool Finished() const { return finished_; }

    HRESULT QueryInterface(REFIID riid, void** object) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == lumbrix::kDiidVelmoraEvents) {
            *object = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                   UINT*) override {
        if (id == lumbrix::kDispidOnFinish) {
            PrintResult(velmora_);
            finished_ = true;
        }
        return S_OK;  // OnProgress comes once per generation; this host ignores it
    }

  private:
    IVelmora* velmora_;
    bool finished_ = false;
};

void GiveJob(IVelmora* velmora) {
    velmora->set_NumberOfDemandPieces(kPanelCount);
    for (LONG i = 0; i < kPanelCount; ++i) {
        const Panel& p = kPanels[i];
        velmora->SetDemandPiece(i, p.Length, p.Width, p.CanRotate, p.ExternalID, 0);
    }
    velmora->set_NumberOfRepositoryPieces(1);
    velmora->SetRepositoryPiece(0, kBoardLength, kBoardWidth, kTrim, kTrim, kTrim, kTrim, 1, 0, 1);
    velmora->SetRepositoryHole(0, 0, kHoleTopX, kHoleTopY, kHoleBottomX, kHoleBottomY, 1);
    velmora->set_BladeWidth(4);
}

// Connects the sink, runs the job and disconnects it; false when the sink cannot connect.
bool RunJob(IVelmora* velmora, FinishPrinter* sink) {
    IConnectionPointContainer* container = nullptr;
    if (FAILED(velmora->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&container)))) {
        return false;
    }
    IConnectionPoint* point = nullptr;
    HRESULT hr = container->FindConnectionPoint(lumbrix::kDiidVelmoraEvents, &point);
    container->Release();
    if (FAILED(hr)) return false;
    DWORD cookie = 0;
    hr = point->Advise(sink, &cookie);
    if (SUCCEEDED(hr)) {
        GiveJob(velmora);
        velmora->StartGuillotine();  // returns after OnFinish has been handled
        point->Unadvise(cookie);
    }
    point->Release();
    return SUCCEEDED(hr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal_host SERVER_LIBRARY\n");
        return 2;
    }
    const std::u16string path = lumbrix::SystemCodePageToUtf16(argv[1]);
    HMODULE server = LoadLibraryW(lumbrix::LocalLibraryPath(path).c_str());
    auto getClassObject =
        server == nullptr
            ? nullptr
            : reinterpret_cast<DllGetClassObjectFunc>(GetProcAddress(server, "DllGetClassObject"));
    if (getClassObject == nullptr) {
        std::fprintf(stderr, "minimal_host: %s is no server library\n", argv[1]);
        return 1;
    }
    IClassFactory* factory = nullptr;
    IVelmora* velmora = nullptr;
    if (SUCCEEDED(getClassObject(lumbrix::kClsidVelmora, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)))) {
        factory->CreateInstance(nullptr, lumbrix::kIidVelmora, reinterpret_cast<void**>(&velmora));
        factory->Release();
    }
    if (velmora == nullptr) {
        std::fprintf(stderr, "minimal_host: no automation object from %s\n", argv[1]);
        return 1;
    }

    FinishPrinter sink(velmora);
    const bool ran = RunJob(velmora, &sink);
    velmora->Release();
    FreeLibrary(server);  // the last object is gone, so the library may go
    return ran && sink.Finished() ? 0 : 1;
}
