pragma ComponentBehavior: Bound
import QtQml
import "../logic/Home.js" as Home

// The home screen's three carousels for the window: random cards drawn from
// the catalogue list models, drawn anew on entering home and on signing in,
// and topped up while a short carousel's list grows. The rules are in Home.js.
QtObject {
    id: previews

    // ---- inputs ------------------------------------------------------------------
    property var movieModel: null
    property var seriesModel: null
    property var liveModel: null
    // The random source (tests put a fixed one here).
    property var random: Math.random

    // ---- state -------------------------------------------------------------------
    property var movieCards: []
    property var seriesCards: []
    property var liveCards: []
    // How many rows each list had when its carousel was last built.
    property var rowsAtBuild: ({ movie: 0, series: 0, live: 0 })

    function buildMoviePreview(limit: var): var { return Home.buildMoviePreview(movieModel, limit, random); }
    function buildSeriesPreview(limit: var): var { return Home.buildSeriesPreview(seriesModel, limit, random); }
    function buildLivePreview(limit: var): var { return Home.buildLivePreview(liveModel, limit, random); }

    // All three carousels drawn anew.
    function refresh() {
        movieModel.sync();
        seriesModel.sync();
        liveModel.sync();
        movieCards = buildMoviePreview(Home.previewLimit);
        seriesCards = buildSeriesPreview(Home.previewLimit);
        liveCards = buildLivePreview(Home.previewLimit);
        rowsAtBuild = { movie: movieModel.count, series: seriesModel.count, live: liveModel.count };
    }

    function modelOf(kind: string): var {
        return kind === "movie" ? movieModel : kind === "series" ? seriesModel : liveModel;
    }
    function cardsOf(kind: string): var {
        return kind === "movie" ? movieCards : kind === "series" ? seriesCards : liveCards;
    }
    function setCards(kind: string, cards: var) {
        if (kind === "movie")
            movieCards = cards;
        else if (kind === "series")
            seriesCards = cards;
        else
            liveCards = cards;
    }

    // A list grew: while home shows to a signed-in user, a short carousel gets
    // more cards after the ones the user sees; a full one stays as it is.
    function topUp(kind: string, homeShown: bool) {
        var model = modelOf(kind);
        model.sync();
        var cards = cardsOf(kind);
        var next = Home.afterListChange(kind, cards, model, rowsAtBuild[kind], homeShown, random);
        if (next.cards !== cards)
            setCards(kind, next.cards);
        rowsAtBuild[kind] = next.rowsAtBuild;
    }
}
