#ifndef ZORLANE_TESTS_DOSSIER_DONNEES_HPP
#define ZORLANE_TESTS_DOSSIER_DONNEES_HPP

#include "fonctions.hpp"

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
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

    static void image(const std::string& chemin, const sf::Image& image)
    {
        image.saveToFile(fichier(chemin));
    }

    static void image(const std::string& chemin, unsigned int largeur, unsigned int hauteur,
                      sf::Color couleur = sf::Color::White)
    {
        sf::Image img;
        img.create(largeur, hauteur, couleur);
        image(chemin, img);
    }

    // A sine tone, as WAV whatever the extension says.
    static void son(const std::string& chemin, float secondes, float frequence = 440.f)
    {
        const unsigned int taux = 22050;
        std::vector<sf::Int16> echantillons(static_cast<std::size_t>(secondes * taux));
        for (std::size_t i = 0; i < echantillons.size(); ++i)
            echantillons[i] = static_cast<sf::Int16>(
                8000.0 * std::sin(2.0 * 3.14159265358979 * frequence * double(i) / taux));
        sf::SoundBuffer buffer;
        buffer.loadFromSamples(echantillons.data(), echantillons.size(), 1, taux);
        const std::string f = fichier(chemin);
        const std::string wav = f + ".wav";
        buffer.saveToFile(wav);
        std::filesystem::rename(wav, f);
    }

  private:
    std::filesystem::path m_avant;
    std::filesystem::path m_dossier;
};

#endif
