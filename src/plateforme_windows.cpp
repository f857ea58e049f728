// The game's answers on Windows.
#include "plateforme.hpp"

#include "ressources_windows.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>

// Last, and lean: windows.h's macros (min, max, near, far...) would clash
// with the names above.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GL/gl.h>
#include <audioclient.h>
#include <mmdeviceapi.h>

namespace
{
const char* const AIDE_OPENGL = ": start the game on a display with OpenGL (install or update the "
                                "graphics card's driver)";

// What the window library does first, on a window of its own that is never
// shown: an OpenGL pixel format on the window, then a context made current on
// it. Where either fails the library goes on regardless and crashes later.
// Everything it opens is closed in the reverse order, whatever the answer.
class EssaiOpenGL
{
  public:
    EssaiOpenGL() : m_module(GetModuleHandleW(nullptr))
    {
        WNDCLASSW modele{};
        modele.lpfnWndProc = DefWindowProcW;
        modele.hInstance = m_module;
        modele.lpszClassName = CLASSE;
        m_classe = RegisterClassW(&modele);
        m_fenetre = CreateWindowExW(0, CLASSE, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                    m_module, nullptr);
        m_dc = m_fenetre != nullptr ? GetDC(m_fenetre) : nullptr;
        if (m_dc == nullptr)
        {
            m_manque = "no window to try OpenGL on";
            return;
        }
        // What the game's windows ask for (Plateforme::creerFenetre).
        PIXELFORMATDESCRIPTOR format{};
        format.nSize = sizeof format;
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 32;
        format.cDepthBits = 24;
        format.cStencilBits = 8;
        format.iLayerType = PFD_MAIN_PLANE;
        const int numero = ChoosePixelFormat(m_dc, &format);
        PIXELFORMATDESCRIPTOR choisi{};
        if (numero == 0 || DescribePixelFormat(m_dc, numero, sizeof choisi, &choisi) == 0 ||
            (choisi.dwFlags & PFD_SUPPORT_OPENGL) == 0 || !SetPixelFormat(m_dc, numero, &choisi))
        {
            m_manque = "no OpenGL pixel format";
            return;
        }
        m_contexte = wglCreateContext(m_dc);
        if (m_contexte == nullptr || !wglMakeCurrent(m_dc, m_contexte) ||
            glGetString(GL_VERSION) == nullptr)
            m_manque = "no OpenGL context could be made";
    }

    ~EssaiOpenGL()
    {
        if (m_contexte != nullptr)
        {
            wglMakeCurrent(nullptr, nullptr);
            wglDeleteContext(m_contexte);
        }
        if (m_dc != nullptr)
            ReleaseDC(m_fenetre, m_dc);
        if (m_fenetre != nullptr)
            DestroyWindow(m_fenetre);
        if (m_classe != 0)
            UnregisterClassW(CLASSE, m_module);
    }

    EssaiOpenGL(const EssaiOpenGL&) = delete;
    EssaiOpenGL& operator=(const EssaiOpenGL&) = delete;

    // What is missing, or nullptr when OpenGL answered.
    const char* manque() const
    {
        return m_manque;
    }

  private:
    static constexpr const wchar_t* CLASSE = L"zorlane.opengl";

    HINSTANCE m_module;
    ATOM m_classe = 0;
    HWND m_fenetre = nullptr;
    HDC m_dc = nullptr;
    HGLRC m_contexte = nullptr;
    const char* m_manque = nullptr;
};

// COM on the calling thread for the time of one question. The audio library
// has already joined the game's thread to the multithreaded apartment, which
// this then only counts once more; a thread in another apartment has COM
// all the same, and is left as it is.
class ComDuFil
{
  public:
    ComDuFil() : m_debut(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}

    ~ComDuFil()
    {
        if (SUCCEEDED(m_debut))
            CoUninitialize();
    }

    ComDuFil(const ComDuFil&) = delete;
    ComDuFil& operator=(const ComDuFil&) = delete;

    bool pret() const
    {
        return SUCCEEDED(m_debut) || m_debut == RPC_E_CHANGED_MODE;
    }

  private:
    HRESULT m_debut;
};

// A COM object held for one question, released with it.
template <class Interface> class Tenu
{
  public:
    Tenu() = default;

    ~Tenu()
    {
        if (m_objet != nullptr)
            m_objet->Release();
    }

    Tenu(const Tenu&) = delete;
    Tenu& operator=(const Tenu&) = delete;

    Interface** adresse()
    {
        return &m_objet;
    }

    Interface* operator->() const
    {
        return m_objet;
    }

  private:
    Interface* m_objet = nullptr;
};

std::wstring enUtf16(const std::string& texte)
{
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
    std::wstring large(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), large.data(), n);
    return large;
}

// A line for a cause that stops the game before it starts: on stderr, and in
// a box, since a game started from the Start menu or a double-click has no
// console to show it in; the player reads the same words in both.
void direAuJoueur(const std::string& ligne)
{
    std::cerr << ligne << std::endl;
    MessageBoxW(nullptr, enUtf16(ligne).c_str(), L"ZORLANE",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// The running executable's full path, however long.
std::wstring cheminExecutable()
{
    std::wstring chemin(MAX_PATH, L'\0');
    for (;;)
    {
        const DWORD n =
            GetModuleFileNameW(nullptr, chemin.data(), static_cast<DWORD>(chemin.size()));
        if (n == 0)
            return std::wstring();
        if (n < chemin.size())
            return chemin.substr(0, n);
        chemin.resize(chemin.size() * 2);
    }
}
} // namespace

// Windows follows a window's icon as it changes, and it has no class to read.
const bool Plateforme::HABILLER_AVANT_PRISE = false;

void Plateforme::preparer()
{
    // The game is started from the Start menu, a shortcut, a double-click in
    // the folder it was unpacked to or a command prompt anywhere, each with a
    // working directory of its own; its data lies beside the executable,
    // wherever that was put.
    const std::filesystem::path dossier = std::filesystem::path(cheminExecutable()).parent_path();
    if (!dossier.empty())
        SetCurrentDirectoryW(dossier.c_str());

    preparerSon();
}

bool Plateforme::ecranDisponible()
{
    // Windows always has a screen; what may lack is OpenGL on it (a remote
    // session, a virtual machine or a graphics card without its driver).
    const EssaiOpenGL essai;
    if (essai.manque() == nullptr)
        return true;
    direAuJoueur(std::string("zorlane: the display offers no OpenGL (") + essai.manque() + ")" +
                 AIDE_OPENGL);
    return false;
}

bool Plateforme::synchroVerticaleReglable()
{
    // The window library sets the swap interval through WGL_EXT_swap_control,
    // on the context of the window just made, which is current. Some drivers
    // answer a missing function with a small number rather than null.
    const auto fonction = reinterpret_cast<std::intptr_t>(wglGetProcAddress("wglSwapIntervalEXT"));
    return fonction != 0 && fonction != 1 && fonction != 2 && fonction != 3 && fonction != -1;
}

void Plateforme::nommerFenetre(sf::WindowHandle fenetre)
{
    // Windows groups a program's windows in the task bar by the program
    // itself, which the Start menu's shortcut names too: there is no class to
    // give. What the task bar and the title bar show is the window's icon:
    // the .exe's own, drawn at each size, rather than the one picture the
    // window library scales. A program without it (the tests) keeps that one.
    HINSTANCE module = GetModuleHandleW(nullptr);
    const struct
    {
        WPARAM sorte;
        int largeur;
        int hauteur;
    } icones[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& i : icones)
    {
        // Shared: Windows keeps it for the program's life, never to be destroyed.
        HANDLE icone = LoadImageW(module, MAKEINTRESOURCEW(ZORLANE_ICONE), IMAGE_ICON,
                                  GetSystemMetrics(i.largeur), GetSystemMetrics(i.hauteur),
                                  LR_DEFAULTCOLOR | LR_SHARED);
        if (icone != nullptr)
            SendMessageW(fenetre, WM_SETICON, i.sorte, reinterpret_cast<LPARAM>(icone));
    }
}

bool Plateforme::appareilSystemePeutRevenir()
{
    // Windows' audio service tells whether there is a device for games to
    // play to: the default one, plugged in and enabled. A sound server behind
    // that device may have gone without the service knowing (Wine's device
    // stays there while its sound server is away), so the device is also
    // opened for a stream, as the audio library would, and let go at once:
    // that fails while the server is away. A try to open the device in vain
    // costs far more than a failed question: every player of the game made
    // again, and the audio library's round of its sound systems. A
    // system without the service (Wine with no audio driver) gets no device
    // during the game: found once, not asked again. Where COM or the service
    // cannot be asked otherwise, a device may be there.
    static bool sansService = false;
    if (sansService)
        return false;
    ComDuFil com;
    if (!com.pret())
        return true;
    Tenu<IMMDeviceEnumerator> appareils;
    const HRESULT service = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr,
                                             CLSCTX_INPROC_SERVER, __uuidof(IMMDeviceEnumerator),
                                             reinterpret_cast<void**>(appareils.adresse()));
    if (service == REGDB_E_CLASSNOTREG)
        sansService = true;
    if (FAILED(service))
        return !sansService;
    Tenu<IMMDevice> defaut;
    const HRESULT trouve = appareils->GetDefaultAudioEndpoint(eRender, eConsole, defaut.adresse());
    if (trouve == HRESULT_FROM_WIN32(ERROR_NOT_FOUND))
        return false;
    if (FAILED(trouve))
        return true;
    DWORD etat = 0;
    if (FAILED(defaut->GetState(&etat)) || etat != DEVICE_STATE_ACTIVE)
        return false;
    Tenu<IAudioClient> client;
    if (FAILED(defaut->Activate(__uuidof(IAudioClient), CLSCTX_INPROC_SERVER, nullptr,
                                reinterpret_cast<void**>(client.adresse()))))
        return false;
    WAVEFORMATEX* format = nullptr;
    if (FAILED(client->GetMixFormat(&format)))
        return false;
    const HRESULT ouvert = client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, 0, 0, format, nullptr);
    CoTaskMemFree(format);
    return SUCCEEDED(ouvert);
}
