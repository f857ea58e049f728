#ifndef ZORLANE_TESTS_DOSSIER_DONNEES_HPP
#define ZORLANE_TESTS_DOSSIER_DONNEES_HPP

#include "fonctions.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// A throw-away working folder holding only the asset files a test writes into
// it, so that the game's fixed "data\..." paths find exactly those.
class DossierDonnees
{
  public:
    DossierDonnees() : m_avant(std::filesystem::current_path())
    {
        // A name no other folder has, the folder made by this test alone
        // (as mkdtemp does, which Windows lacks).
        std::random_device hasard;
        do
            m_dossier =
                std::filesystem::temp_directory_path() / ("zorlane-" + std::to_string(hasard()));
        while (!std::filesystem::create_directory(m_dossier));
        std::filesystem::current_path(m_dossier);
    }
    ~DossierDonnees()
    {
        std::filesystem::current_path(m_avant);
        std::filesystem::remove_all(m_dossier);
    }
    DossierDonnees(const DossierDonnees&) = delete;
    DossierDonnees& operator=(const DossierDonnees&) = delete;

    // The file behind a game path, with its folders created.
    static std::string fichier(const std::string& chemin)
    {
        const std::string f = Fonctions::cheminFichier(chemin);
        std::filesystem::create_directories(std::filesystem::path(f).parent_path());
        return f;
    }

    // A file the test could not write fails the test that wanted it.
    static void image(const std::string& chemin, const sf::Image& image)
    {
        const std::string f = fichier(chemin);
        if (!image.saveToFile(f))
            throw std::runtime_error("cannot write the picture " + f);
    }

    static void image(const std::string& chemin, unsigned int largeur, unsigned int hauteur,
                      sf::Color couleur = sf::Color::White)
    {
        image(chemin, sf::Image({largeur, hauteur}, couleur));
    }

    // A sine tone, as WAV whatever the extension says.
    static void son(const std::string& chemin, float secondes, float frequence = 440.f)
    {
        const unsigned int taux = 22050;
        std::vector<std::int16_t> echantillons(static_cast<std::size_t>(secondes * taux));
        for (std::size_t i = 0; i < echantillons.size(); ++i)
            echantillons[i] = static_cast<std::int16_t>(
                8000.0 * std::sin(2.0 * 3.14159265358979 * frequence * double(i) / taux));
        sf::SoundBuffer buffer;
        const std::string f = fichier(chemin);
        const std::string wav = f + ".wav";
        if (!buffer.loadFromSamples(echantillons.data(), echantillons.size(), 1, taux,
                                    {sf::SoundChannel::Mono}) ||
            !buffer.saveToFile(wav))
            throw std::runtime_error("cannot write the sound " + f);
        std::filesystem::rename(wav, f);
    }

  private:
    std::filesystem::path m_avant;
    std::filesystem::path m_dossier;
};

#endif
